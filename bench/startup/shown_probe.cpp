// Linked into a program whose start-up is timed: once its first top-level window other
// than a splash screen has been painted and the event queue has then emptied (the
// program waits for the user), the process ends at once with status 0. A program that
// never gets there ends with status 3 after 30 s.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class ShownProbe : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!painted_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            const auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && w->windowType() != Qt::SplashScreen) {
                painted_ = true;
                connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                        [] { std::_Exit(0); });
            }
        }
        return false;
    }

private:
    bool painted_ = false;
};

void install_probe()
{
    auto* probe = new ShownProbe;
    probe->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
    QTimer::singleShot(30000, [] { std::_Exit(3); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install_probe)
