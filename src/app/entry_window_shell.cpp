/*
 * Gives the base plot window the entry window's object name, caption and designed size.
 */
#include "app/entry_window_shell.h"

Tentry_window_shell::Tentry_window_shell(QWidget* parent) : Tform1(parent)
{
    setObjectName("edit_form");
    setWindowTitle("Formula entry window");
    resize(designed_width, designed_height);
}
