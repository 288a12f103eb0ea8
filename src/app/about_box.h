#pragma once

// The about box: a picture page, a contact page and the lines of the
// licence file "license.txt" in the current folder.

#include <QStringList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TAboutbox : public QWidget {
    Q_OBJECT
public:
    static constexpr int designed_width = 400;
    static constexpr int designed_height = 300;
    // The most of the licence file that is shown.
    static constexpr qint64 licence_cap = 64 * 1024;
    static constexpr int picture_width = 360, picture_height = 180;

    explicit TAboutbox(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QLabel* Image1 = nullptr;          // the first page's picture
    QLabel* ContactLabel = nullptr;    // the contact page's text
    QPlainTextEdit* Memo1 = nullptr;   // the licence lines, plain text
    QPushButton* OKButton = nullptr;

    // Reads the licence lines again (also each time the box is shown).
    void FormCreate();
    // The licence lines shown: those of "license.txt" up to the cap, the cut
    // noted in a last line; none when the file is missing or unreadable.
    const QStringList& licence_lines() const { return licence_lines_; }
    // The line that ends a licence cut at the cap.
    static QString cut_notice();
    // The lines of the licence file at path, as the box shows them.
    static QStringList read_licence(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QStringList licence_lines_;
};
