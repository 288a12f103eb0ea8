/*
 * Saves the main window's picture as a bitmap or JPEG file whose name the user picks in a save
 * dialog. SaveasPicture renders every layer into a fresh bitmap before asking for the name, and
 * the two menu handlers choose which branch runs.
 */
#include "app/main_window.h"
#include "files/picture_render.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/jpeg.h"

void TForm2::SaveasPicture(bool bitmap, bool jpeg, QObject* /*Sender*/)
{
    if (green_shown)
        rubout_green();
    // The picture lives only until it is saved or the dialog is cancelled.
    platform::Bitmap picture;
    // The picture is drawn before the dialog opens, so a cancelled dialog throws the finished
    // picture away.
    render_picture(*this, picture);
    if (bitmap) {
        const QString name = platform::dialogs().save_file(
            {QString(), QStringLiteral("bitmap files|*.bmp"), QStringLiteral(".bmp"), QString(), QString()});
        if (name.isEmpty())
            return;
        // Only the bitmap branch records its name in picture_file_name; the JPEG branch records no
        // name.
        picture_file_name = name;
        picture.save_to_file(name.toStdString());
    } else if (jpeg) {
        const QString name = platform::dialogs().save_file(
            {QString(), QStringLiteral("Jpeg files|*.jpg"), QStringLiteral(".jpg"), QString(), QString()});
        if (name.isEmpty())
            return;
        platform::write_jpeg(picture.image(), name);
    }
}

void TForm2::Saveasbmp1Click() { SaveasPicture(true, false, Saveasbmp1); }

void TForm2::Saveasjpg1Click() { SaveasPicture(false, true, Saveasjpg1); }
