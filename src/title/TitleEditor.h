#pragma once

#include "core/StoreResult.h"
#include "core/ui/MouseControls.h"
#include "core/ui/TagEditor.h"
#include "title/TitleStore.h"

// The title editor: the tag's name and its 60 title phrases in a grid of
// one-line boxes, a test command that builds titles from the boxes as they
// stand, and save-and-exit. It owns the title store and with it the tags'
// names.
class TitleEditor : public TagEditor
{
    Q_OBJECT

public:
    enum class Command
    {
        TestTitle = 1,
        SaveAndLeave,
    };

    explicit TitleEditor(PostedFigure posted = {});

    // Box k: 0 the tag's name, 1-60 the phrase slots.
    TextBox* LBT(int k) const { return box(k); }
    Label* LBq;   // the tag's number
    Label* LBTxs; // the last test title

    // Builds a title from the boxes (unsaved edits included) into LBq and
    // LBTxs, and reports it (the main window shows it).
    QString generateTitle();
    QString generate() override { return generateTitle(); }
    // The picked phrase of the group whose first box is base (1, 11, ..., 51).
    QString drawPhrase(int base);

    // The tags' names as the file holds them, entries 1 to 100.
    const QStringList& tagNames() const { return m_store.names(); }
    const TitleStore& store() const { return m_store; }

    void commandPressed(int index) override;

protected:
    StoreResult ensureStore() override { return m_store.ensureAndLoad(); }
    StoreResult loadFromStore(int tag, QStringList& texts) override { return m_store.load(tag, texts); }
    StoreResult saveToStore(int tag, const QStringList& texts,
                            const std::optional<QStringList>& expected) override
    {
        return m_store.save(tag, texts, expected);
    }
    QString storePath() const override { return m_store.path(); }
    QString staleReason(int loadedTag) const override;
    QString figuresLine(const QStringList& texts) const override;

private:
    void showNumber();

    TitleStore m_store;
    PostedFigure m_posted;
};
