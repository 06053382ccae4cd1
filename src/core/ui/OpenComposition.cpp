/*
 * An application-wide filter records where the last input-method event went, what pre-edit it
 * showed and whether any commit arrived. commit() asks the input method to commit. When nothing
 * was committed during that call, it sends the recorded pre-edit to the still-focused box as a
 * commit itself. Until follow() runs, commit() only asks the input method.
 */
#include "core/ui/OpenComposition.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPointer>

namespace OpenComposition {

namespace {

// Sees every input-method event the application delivers.
class Watcher : public QObject
{
public:
    QPointer<QObject> box; // where the last composition was shown
    QString shown;         // what it showed; empty once it ended
    bool committed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::InputMethod) {
            const auto* ime = static_cast<const QInputMethodEvent*>(e);
            box = watched;
            shown = ime->preeditString();
            // Sticky until commit() resets it, so a commit followed by an empty pre-edit still
            // counts.
            committed = committed || !ime->commitString().isEmpty();
        }
        return false;
    }
};

Watcher* watcher = nullptr;

} // namespace

void follow()
{
    if (watcher || !QCoreApplication::instance())
        return;
    watcher = new Watcher;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

void commit()
{
    const QPointer<QObject> box = watcher ? watcher->box : nullptr;
    const QString shown = watcher ? watcher->shown : QString();
    if (watcher)
        watcher->committed = false;
    QGuiApplication::inputMethod()->commit();
    // A commit seen during the call, an ended composition or a focus moved elsewhere leaves
    // nothing to send.
    if (!box || shown.isEmpty() || watcher->committed || box != QGuiApplication::focusObject())
        return;
    QInputMethodEvent e;
    e.setCommitString(shown);
    QCoreApplication::sendEvent(box, &e);
}

} // namespace OpenComposition
