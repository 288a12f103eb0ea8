#pragma once

// Files written whole, so that a save that fails keeps the old file.

#include <QtGlobal>

#include <functional>
#include <string>
#include <string_view>

class QFileDevice;
class QIODevice;
class QString;

// The call that puts a file's bytes into the device being written.
using Tfile_write = qint64 (*)(QIODevice& device, const char* data, qint64 size);

// QIODevice::write.
qint64 device_write(QIODevice& device, const char* data, qint64 size);

// what, ": " and the text of the file's last error.
std::string file_failure(std::string_view what, const QFileDevice& file);

// What a symbolic link standing at the name being written means.
enum class Tlinks {
    follow,  // the file it names is written (a link the user made to his own file)
    replace, // the link itself is replaced by the new file; nothing is written through it
};

// The bytes, put through write into a new file of a short name of its own
// in the target's folder (created exclusively), take the target's place by
// a rename once all of them are written and flushed to the disk; the
// target's folder is the one the name had when the save began. A new file
// gets 0666 less the umask, a replaced one keeps its mode. A failure throws
// EInOutError "Cannot create the <kind> file: <the system's reason>" or
// "Cannot write the <kind> file: <the system's reason>" and leaves the old
// file as it was and no new file behind.
void write_whole_file(const QString& path, std::string_view bytes, const std::string& kind, Tfile_write write,
                      Tlinks links = Tlinks::follow);

// Called with the target's name once the new file is complete, just before
// it takes the target's place; tests put there what another process might
// do meanwhile. An empty function removes it; the replaced one is returned.
using Tbefore_replace = std::function<void(const QString& target)>;
Tbefore_replace set_before_replace(Tbefore_replace hook);
