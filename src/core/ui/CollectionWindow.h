#pragma once

#include "core/StoreResult.h"
#include "core/ui/HelpSlide.h"
#include "core/ui/KitWindow.h"
#include "core/ui/MessageLabel.h"
#include "core/ui/RowList.h"

#include <QPoint>
#include <QStringList>

// What sets one collection window apart from the others: its pictures, its
// list's layout and its commands.
struct CollectionLook
{
    QString name;       // object name
    QString skin;       // the window's picture
    QSize size;         // of the window
    RowListLayout list; // the list's places
    QString helpSkin;   // the help picture, in the list's viewport at `help`
    QRect help;
    // The commands 1 (help), 2 (exit), ... and their places, in the same order.
    QStringList tooltips = {QStringLiteral("帮助"), QStringLiteral("退出")};
    QList<QRect> commands = {QRect(134, 1, 16, 14), QRect(153, 1, 16, 14)};
    bool exitHidesHelp = true;           // exit puts the help picture away first
    bool commandHoverClearsMarks = true; // a hover on a command clears the list's marks too
};

// A collection window: the scrolling list of 100 rows with its lamp, a help
// picture that slides into the list, the help and exit commands, and a
// message line that tells why a file could not be read or written, beside
// an open edit panel or over the foot of the list. Created hidden at start-up
// and placed once beside where the main window then stands; shown and hidden
// by the main window. A window adds its row controls, its edit and its
// commands past the second.
class CollectionWindow : public KitWindow
{
public:
    enum Command
    {
        Help = 1,
        Exit = 2,
    };

    explicit CollectionWindow(const CollectionLook& look);

    RowList& list() { return m_list; }
    HelpSlide& help() { return m_help; }
    Lamp& lamp() { return m_list.lamp(); }
    // The help picture, sliding into the list.
    PictureBox* PicHlp;

    void clearHoverMarks() override;
    void commandHovered(int index) override;
    void commandPressed(int index) override;

    // Creates the store's file when missing and shows what it holds.
    virtual void ensureAndLoad() = 0;
    // The store's file changed on disk: the list shows it again now, or,
    // while a record is being edited, once the edit is over (the edit's save
    // tells whether that record changed).
    void storeChanged();

protected:
    // The window's own controls of a row, made when the rows are.
    virtual void buildRow(int row, int top) = 0;
    // A press on a row's edit button.
    virtual void openEdit(int row) = 0;
    // Hover marks of the window's own beyond the list's (edit panel buttons, row buttons).
    virtual void clearOwnMarks() {}
    // Commands past help and exit.
    virtual void command(int) {}

    // 430 pixels right of the main window's left edge and 50 above its top.
    void placeBesideMain(const QPoint& mainTopLeft);
    // Tells a store failure beside `panel` when it is open (else over the
    // foot of the list); a success clears the line. Gives the result back.
    StoreResult report(const StoreResult& result, const QWidget* panel = nullptr);
    // Opens an address in the browser; why it could not be is told where
    // report tells (beside `panel` when it is open then).
    void openAddress(const QString& address, const QWidget* panel = nullptr);

    void showEvent(QShowEvent* e) override;
    // A row the keyboard reaches scrolls into view.
    void keyboardFocused(QWidget* control) override { m_list.scrollTo(control); }
    // A close request hides the window, as its exit command does.
    void closeRequested() override { commandPressed(Exit); }

    RowList m_list;
    HelpSlide m_help;
    MessageLabel* m_message;

private:
    CollectionLook m_look;
    bool m_reloadWaits = false;
};
