#pragma once

#include "core/EditedRecord.h"
#include "core/ui/CollectionWindow.h"
#include "core/ui/ControlArray.h"
#include "core/ui/EditPanel.h"
#include "links/LinkStore.h"

#include <QPoint>

// The link window: the 100 named web addresses in a scrolling list; a press on a name opens its address in
// the browser, the edit button of a row opens the edit panel over it. Created hidden at start-up and placed
// once beside where the main window then stands; shown and hidden by the main window.
class LinkWindow : public CollectionWindow
{
    Q_OBJECT

public:
    explicit LinkWindow(const QPoint& mainTopLeft);

    // Row i's name label.
    Label* Lian(int row)
    {
        m_list.ensureRows();
        return m_lian(row);
    }
    // The edit panel, laid over the row being edited: the name box Text1(1),
    // the address box Text1(2) and the save button.
    EditPanel* PicEdit;
    TextBox* Text1(int k) const { return k == 1 ? m_name : m_url; }
    Image* ImSave;
    Image* ImSaveB;

    void ensureAndLoad() override;

    const LinkStore& store() const { return m_store; }

protected:
    void buildRow(int row, int top) override;
    void openEdit(int row) override;
    void clearOwnMarks() override { PicEdit->unlightButtons(); }

private:
    // Row labels and the count line from the store.
    void showRows();
    // Row i's name (from its start should it not fit) and its tooltip.
    void showName(int row);
    QString rowTooltip(int row) const;
    void openLink(int row);
    void save();

    LinkStore m_store;
    EditedRecord<LinkRecord> m_edited;
    ControlArray<Label> m_lian;
    TextBox* m_name;
    TextBox* m_url;
};
