/*
 * CollectionWindow builds the shared parts of a collection window from a CollectionLook: a RowList
 * whose rows call back into buildRow, the help slide, the command buttons and a message line.
 * Presses on help and exit are handled here, and every other command goes to command(). A store
 * change on disk reloads the list through ensureAndLoad, or it waits for onEditEnded while a row
 * is being edited. report and openAddress place the message line through the list beside an open
 * panel before they show a message.
 */
#include "core/ui/CollectionWindow.h"

#include "core/ui/WindowOps.h"

#include <QPointer>

CollectionWindow::CollectionWindow(const CollectionLook& look)
    : KitWindow(look.name, {.moveToCornerFirst = true, .colorKey = true}),
      m_list(this, look.list, [this](int row, int top) { buildRow(row, top); }),
      m_help(m_list.Pic0, look.helpSkin, look.help), m_look(look)
{
    setSkin(look.skin);
    applyLoadStyle();
    PicHlp = m_help.picture();
    // A press on the help picture closes the help.
    PicHlp->onDown = [this](QMouseEvent*) { m_help.close(); };

    const int count = static_cast<int>(look.commands.size());
    // The empty entry at index 0 makes the tooltip positions match the command numbers, which
    // start at 1.
    createButtons(count, QStringList{QString()} + look.tooltips);
    for (int i = 1; i <= count; ++i) {
        const QRect& place = look.commands[i - 1];
        placeCommand(i, place.x(), place.y(), place.width(), place.height());
    }
    m_list.onEdit = [this](int row) { openEdit(row); };
    m_list.onEditEnded = [this] {
        // This runs the reload that storeChanged put off while the edit was open.
        if (m_reloadWaits) {
            m_reloadWaits = false;
            ensureAndLoad();
        }
    };

    // Why the file could not be read or written, or an address opened, in
    // full where the user looks; a press puts it away.
    m_message = new MessageLabel(this, QRect());
    m_message->onDown = [this](QMouseEvent*) { m_message->clearMessage(); };
}

void CollectionWindow::placeBesideMain(const QPoint& mainTopLeft)
{
    // The window's top-left corner goes 430 pixels right of the main window and 50 pixels above
    // it.
    placeWindow(this, mainTopLeft.x() + 430, mainTopLeft.y() - 50, m_look.size.width(), m_look.size.height());
}

StoreResult CollectionWindow::report(const StoreResult& result, const QWidget* panel)
{
    m_list.placeMessage(m_message, panel);
    return m_message->report(result);
}

void CollectionWindow::openAddress(const QString& address, const QWidget* panel)
{
    // The desktop may answer after the window has gone.
    const QPointer<CollectionWindow> window(this);
    const QPointer<const QWidget> beside(panel);
    openInBrowser(address, [window, beside](const QString& message) {
        if (!window)
            return;
        window->m_list.placeMessage(window->m_message, beside);
        window->m_message->showMessage(message);
    });
}

void CollectionWindow::storeChanged()
{
    if (m_list.Editing) {
        // Reloading now would change the list under the open edit, so the reload waits.
        m_reloadWaits = true;
        return;
    }
    ensureAndLoad();
}

void CollectionWindow::showEvent(QShowEvent* e)
{
    // The rows are made before the first show.
    m_list.ensureRows();
    KitWindow::showEvent(e);
}

void CollectionWindow::clearHoverMarks()
{
    unlightCommands();
    m_list.clearMarks();
    clearOwnMarks();
}

void CollectionWindow::commandHovered(int index)
{
    // Some windows clear the list's marks too.
    if (m_look.commandHoverClearsMarks)
        clearHoverMarks();
    KitWindow::commandHovered(index);
}

void CollectionWindow::commandPressed(int index)
{
    switch (index) {
    case Help:
        m_help.toggle();
        break;
    case Exit:
        // Hides the help picture as well when the look asks for it.
        if (m_look.exitHidesHelp)
            PicHlp->hide();
        hide();
        break;
    default:
        command(index);
        break;
    }
}
