#pragma once

#include "article/ArticleStore.h"
#include "core/StoreResult.h"
#include "core/ui/MouseControls.h"
#include "core/ui/PictureBox.h"
#include "core/ui/TagEditor.h"

// The article editor: the tag's 40 sentences in up to three wordings each, in
// a grid of 120 one-line boxes, a test panel that previews an article built
// from the boxes as they stand, a help picture, and save-and-exit. It owns
// the article store.
class ArticleEditor : public TagEditor
{
    Q_OBJECT

public:
    enum class Command
    {
        OpenTestPanel = 1,
        SaveAndLeave,
        Help,
        TestArticle, // in the test panel
        CloseTestPanel,
    };

    explicit ArticleEditor(PostedFigure posted = {});

    // Box k (1-120): wording (k - 1) / 40 + 1 of sentence (k - 1) % 40 + 1.
    TextBox* Lwz(int k) const { return box(k); }
    PictureBox* PicEDIT; // the test panel
    MemoBox* TEdit;      // its preview box
    PictureBox* PicHlp;  // the help picture, shown and hidden at once

    // Builds an article from the boxes (unsaved edits included) into the
    // preview box, hides the help picture, and reports the article (the main
    // window shows it).
    QString generateArticle();
    QString generate() override { return generateArticle(); }
    // One of the non-empty wordings, drawn at random; empty when all three are.
    static QString drawWording(const QString& first, const QString& second, const QString& third);

    // The slots as last loaded or saved, blank-padded to 50 characters
    // (entries 1 to 120): what a box's tooltip shows.
    const QStringList& storedSlots() const { return m_slots; }
    const ArticleStore& store() const { return m_store; }

    void commandPressed(int index) override;

protected:
    StoreResult ensureStore() override { return m_store.ensureAndLoad(); }
    StoreResult loadFromStore(int tag, QStringList& texts) override;
    StoreResult saveToStore(int tag, const QStringList& texts,
                            const std::optional<QStringList>& expected) override;
    QString storePath() const override { return m_store.path(); }
    QString staleReason(int loadedTag) const override;
    QString figuresLine(const QStringList& texts) const override;
    void leaving() override { PicEDIT->hide(); }

private:
    ArticleStore m_store;
    PostedFigure m_posted;
    QStringList m_slots;
};
