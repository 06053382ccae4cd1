#pragma once

#include "accounts/AccountGenerator.h"
#include "accounts/AccountStore.h"
#include "core/EditedRecord.h"
#include "core/ui/CollectionWindow.h"
#include "core/ui/ControlArray.h"
#include "core/ui/EditPanel.h"
#include "core/ui/ReadOnlyBox.h"

#include <QPoint>
#include <array>

// The account window: the 100 account records in a scrolling list; a click copies a user name, password or
// mailbox, the edit button of a row opens the edit panel over it, where the generator can make up an account.
// Created hidden at start-up and placed once beside where the main window then
// stands; shown and hidden by the main window.
class AccountWindow : public CollectionWindow
{
    Q_OBJECT

public:
    // The value columns of a row: user name, password, mailbox.
    enum class Column
    {
        User = 1,
        Password,
        Mail
    };
    enum class Command
    {
        Help = 1,
        Exit,
        Mail126,
        Mail163
    };
    // The buttons of the edit panel.
    enum class PanelButton
    {
        Generate126 = 1,
        Generate163,
        SaveAndClose
    };

    explicit AccountWindow(const QPoint& mainTopLeft);

    // The edit panel, laid over the row being edited.
    EditPanel* PicEdit;

    // Row r's label and value boxes (made when the window first shows).
    Label* LB(int row);
    TextBox* T1(int row) { return box(Column::User, row); }
    TextBox* T2(int row) { return box(Column::Password, row); }
    TextBox* T3(int row) { return box(Column::Mail, row); }
    TextBox* box(Column column, int row);
    // The edit boxes: 0 label, 1 user name, 2 password, 3 mailbox.
    LimitedLineBox* Text1(int index) const { return m_text1.at(index); }
    Image* ImSave(int index) const { return PicEdit->button(index - 1).hot(); }
    Image* ImSaveB(int index) const { return PicEdit->button(index - 1).lit(); }

    void ensureAndLoad() override;

    const AccountStore& store() const { return m_store; }

protected:
    void buildRow(int row, int top) override;
    void openEdit(int row) override;
    void command(int index) override;

private:
    enum class HiddenText
    {
        Keep,
        Clear
    };
    void showRow(int row, HiddenText hidden);
    void buildPanel();
    void hoverBox(TextBox* box, Column column);
    void copyBox(int row, Column column);
    void copyEditBox(int index);
    void pressPanelButton(int index);
    void generate(MailService service);
    void saveAndClose();
    void toBoxes(const AccountRecord& record, int first, int last);

    AccountStore m_store;
    EditedRecord<AccountRecord> m_edited;
    ControlArray<Label> m_lb;
    std::array<ControlArray<ReadOnlyLine>, 3> m_boxes; // T1, T2, T3
    std::array<LimitedLineBox*, 4> m_text1{};
};
