/*
 * Shows a row of controls that scrolls sideways when they do not fit. Controls live in strip_, a
 * child of viewport_; scrolling moves strip_ left by offset_ so viewport_ clips it, and two arrow
 * buttons right of the viewport appear only when the controls are wider than the row. lay_out
 * recomputes all of this, the event filter calls it whenever a strip child is added, moved,
 * resized, shown or hidden, and focus changes scroll a keyboard-reached control into view.
 */
#include "platform/tool_row.h"

#include "resources/button_pictures.h"

#include <QApplication>
#include <QChildEvent>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>

namespace platform {

ToolRow::ToolRow(QWidget* parent) : QWidget(parent)
{
    viewport_ = new QWidget(this);
    viewport_->setObjectName("viewport");
    strip_ = new QWidget(viewport_);
    strip_->setObjectName("strip");
    strip_->installEventFilter(this);
    const auto arrow = [this](const char* name, const char* picture, const char* hint) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(resources::button_picture(picture));
        b->setIconSize(QSize(arrow_width - 2, arrow_width - 2));
        b->setToolTip(hint);
        b->setAutoRaise(true);
        // Auto-repeat scrolls again and again while an arrow is held; NoFocus keeps a click from
        // taking focus from the control in use.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        return b;
    };
    left_ = arrow("scroll_left", "scroll_left", "Scroll left");
    right_ = arrow("scroll_right", "scroll_right", "Scroll right");
    connect(left_, &QToolButton::clicked, this, [this] { scroll_left(); });
    connect(right_, &QToolButton::clicked, this, [this] { scroll_right(); });
    // A control reached with the keyboard comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Walks up from the focused widget to the strip's direct child that contains it, so focus
        // inside a compound control also scrolls.
        for (QWidget* w = now; w; w = w->parentWidget())
            if (w->parentWidget() == strip_) {
                scroll_to_show(w);
                return;
            }
    });
}

int ToolRow::controls_width() const
{
    int right = 0;
    for (QWidget* w : strip_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isHidden())
            right = std::max(right, w->geometry().right() + 1);
    return right;
}

int ToolRow::overflow() const
{
    return std::max(0, controls_width() - shown_rect().width());
}

QRect ToolRow::shown_rect() const { return viewport_->geometry(); }

void ToolRow::lay_out()
{
    const int all = controls_width();
    const bool arrows = all > width();
    const int shown = arrows ? std::max(0, width() - 2 * arrow_width) : width();
    viewport_->setGeometry(0, 0, shown, height());
    left_->setVisible(arrows);
    right_->setVisible(arrows);
    if (arrows) {
        left_->setGeometry(shown, 0, arrow_width, height());
        right_->setGeometry(shown + arrow_width, 0, arrow_width, height());
    }
    // Keeps the offset between 0 and the excess: controls 500 wide in a 260-wide viewport allow 0
    // to 240.
    offset_ = std::clamp(offset_, 0, std::max(0, all - shown));
    strip_->setGeometry(-offset_, 0, std::max(all, shown), height());
    left_->setEnabled(offset_ > 0);
    right_->setEnabled(offset_ < all - shown);
}

void ToolRow::set_offset(int offset)
{
    offset_ = offset;
    lay_out();
}

// Half the shown width a step, at least 1: a 260-wide viewport scrolls by 130.
void ToolRow::scroll_left() { set_offset(offset_ - std::max(1, shown_rect().width() / 2)); }
void ToolRow::scroll_right() { set_offset(offset_ + std::max(1, shown_rect().width() / 2)); }

void ToolRow::scroll_to_show(QWidget* control)
{
    const QRect r = control->geometry();
    const int shown = shown_rect().width();
    // Example: offset 0, shown width 260, a control spanning 250..279 lies past the right edge, so
    // the offset becomes 280 - 260 = 20.
    if (r.left() < offset_)
        set_offset(r.left());
    else if (r.right() + 1 > offset_ + shown)
        set_offset(r.right() + 1 - shown);
}

void ToolRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    lay_out();
}

bool ToolRow::eventFilter(QObject* watched, QEvent* event)
{
    // Controls added to the strip, moved, resized, shown or hidden change
    // how much there is to show.
    if (watched == strip_ && event->type() == QEvent::ChildAdded) {
        // The new child gets the filter too, so its later moves and resizes reach this object.
        if (auto* w = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            w->installEventFilter(this);
        lay_out();
    } else if (watched != strip_ && watched->parent() == strip_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            lay_out();
            break;
        default:
            break;
        }
    }
    // Events are only watched here, never consumed.
    return QWidget::eventFilter(watched, event);
}

} // namespace platform
