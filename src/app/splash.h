#pragma once

// The splash window shown while the program starts: borderless, centred on
// the screen, a picture of 393 x 273 pixels above three lines of notice text.

#include <QImage>
#include <QWidget>

class TSplashscreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int client_width = 393;
    static constexpr int client_height = 333;
    static constexpr int picture_height = 273;

    explicit TSplashscreen(QWidget* parent = nullptr);

    // The picture at the top, read from the stored picture (resources/splash.ppm);
    // white when that cannot be read.
    static QImage splash_picture();
    // The three lines of notice text.
    static const char* const notice_lines[3];

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
};

// The splash window while it lives; nullptr once freed.
extern TSplashscreen* Splashscreen;

// Creates the splash window, shows it centred and paints it at once.
TSplashscreen& show_splash_window();
// Frees the splash window (nothing when there is none).
void free_splash_window();
