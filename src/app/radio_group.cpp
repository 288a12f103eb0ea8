/*
 * Builds one radio button per item and registers each in a button group with its list position as
 * id, so the checked id is the item index and a click reaches item_clicked with that index.
 */
#include "app/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

Tradio_group::Tradio_group(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("item%1").arg(i));
        // The group is exclusive by default, so checking one button releases whichever was down.
        group_->addButton(button, i);
        layout->addWidget(button);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idClicked, this, &Tradio_group::item_clicked);
}

int Tradio_group::item_index() const
{
    return group_->checkedId();
}

void Tradio_group::set_item_index(int index)
{
    // An index of -1, or count() or more, takes the emptying path below.
    if (index >= 0 && index < count()) {
        buttons_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group cannot be emptied directly.
    group_->setExclusive(false);
    for (QRadioButton* b : buttons_)
        b->setChecked(false);
    group_->setExclusive(true);
}

QRadioButton* Tradio_group::button(int index) const
{
    return index >= 0 && index < count() ? buttons_[static_cast<std::size_t>(index)] : nullptr;
}
