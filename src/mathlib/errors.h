#pragma once

#include <stdexcept>
#include <string>

// The program's exception types. Guarded numeric routines never throw; where an
// operation fails outside them, the code checks explicitly and throws one of these,
// and the enclosing handler reports it.

// Base of every exception the program raises itself.
class EError : public std::runtime_error {
public:
    explicit EError(const std::string& message) : std::runtime_error(message) {}
};

// Invalid real operation, real overflow or real division by zero.
class EMathError : public EError {
public:
    explicit EMathError(const std::string& message = "Invalid floating point operation")
        : EError(message) {}
};

// A whole number outside its range (integer conversion, index, count).
class ERangeError : public EError {
public:
    explicit ERangeError(const std::string& message = "Range check error") : EError(message) {}
};

// Text that does not hold the number it should (edit boxes, formula constants).
class EConvertError : public EError {
public:
    explicit EConvertError(const std::string& message) : EError(message) {}
};

// A text file that cannot be read or written, or a malformed number in it.
class EInOutError : public EError {
public:
    explicit EInOutError(const std::string& message) : EError(message) {}
};
