#pragma once

// A captioned group of radio buttons, one item down at a time, as the
// settings dialogs use it. Setting the item from the program emits nothing;
// a user's click emits item_clicked.

#include <QGroupBox>
#include <QStringList>

#include <vector>

class QButtonGroup;
class QRadioButton;

class Tradio_group : public QGroupBox {
    Q_OBJECT
public:
    Tradio_group(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(buttons_.size()); }
    // The item down, -1 when none is.
    int item_index() const;
    // Puts item index down; any other value leaves none down.
    void set_item_index(int index);
    QRadioButton* button(int index) const;

signals:
    void item_clicked(int index);

private:
    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};
