#include "core/ui/TagEditor.h"

#include "core/SlotFile.h"
#include "core/StoreMessages.h"
#include "core/ui/ControlStyle.h"
#include "core/ui/KeyboardHandover.h"
#include "core/ui/WindowOps.h"

namespace {

const QColor BoxText(0x00, 0x00, 0x80);
const QColor White(0xFF, 0xFF, 0xFF);

void styleBox(TextBox& box)
{
    ControlStyle::plainBox(&box, ControlStyle::font(QStringLiteral("宋体"), 9), BoxText, White);
    box.clear();
}

} // namespace

TagEditor::TagEditor(const TagEditorLayout& layout)
    : KitWindow(layout.name, {.moveToCornerFirst = true, .colorKey = false}), m_layout(layout),
      m_texts(layout.boxes.last + 1), m_box(this, styleBox),
      m_boxes(
          layout.boxes.first, layout.boxes.last, [this](int k) { return m_box(k); },
          [this](int k) -> QString& { return m_texts[k]; })
{
    setSkin(layout.skin);
    applyLoadStyle();
    // The boxes in slot order; member 0 of the array is a box only where slot 0 is one.
    for (int k = 0; k <= layout.boxes.last; ++k) {
        TextBox* box = k == 0 ? m_box(0) : m_box.load(k);
        box->setObjectName(layout.boxName + QString::number(k));
        if (k < layout.boxes.first) {
            box->hide();
            continue;
        }
        // Screen readers name a box as the messages do.
        box->setAccessibleName(layout.boxNoun(k));
        box->setGeometry(layout.boxPlace(k));
        box->show();
    }

    m_message = new MessageLabel(this, layout.strip.message, layout.strip.lines);
    m_marks = std::make_unique<BoxMarks>(
        *this, *m_message, layout.boxes.first, layout.boxes.last, layout.boxes.width,
        [this](int k) { return m_box(k); }, layout.boxNoun);
    m_marks->watch();
    // While the line holds no message, the figures stand in it, right of the
    // note the picture has there so that the note stays readable.
    m_figures =
        new FigureLine(this, layout.strip.figures, Qt::AlignRight, [this] { return figuresLine(texts()); });
    m_message->setStandIn(m_figures);
    for (int k = layout.boxes.first; k <= layout.boxes.last; ++k)
        connect(m_box(k), &QLineEdit::textChanged, this, [this] { m_figures->changed(); });
    centerWindow(this, layout.size.width(), layout.size.height());
}

TagEditor::~TagEditor() = default;

void TagEditor::showEvent(QShowEvent* e)
{
    m_boxes.fill();
    m_figures->changed();
    KitWindow::showEvent(e);
}

void TagEditor::showTexts()
{
    m_boxes.fromTexts(isVisible());
    m_figures->changed();
}

StoreResult TagEditor::ensureAndLoad()
{
    StoreResult result = ensureStore();
    if (StoreResult read = loadFromStore(m_tag, m_texts); read.ok())
        loaded(m_tag);
    else
        result.merge(read);
    showTexts();
    return m_message->report(result);
}

StoreResult TagEditor::loadTag(int tag)
{
    m_tag = tag;
    // On failure the boxes keep their texts and the editor says why.
    const StoreResult result = m_message->report(loadFromStore(tag, m_texts));
    // A box loaded wrong (a damaged file) is marked and told once it is filled.
    if (result.ok()) {
        loaded(tag);
        showTexts();
    }
    return result;
}

void TagEditor::loaded(int tag)
{
    m_loadedTag = tag;
    m_edited.open(tag, m_texts);
}

StoreResult TagEditor::reloadUnlessOpen()
{
    if (isVisible())
        return {};
    return ensureAndLoad();
}

StoreResult TagEditor::save()
{
    // The boxes are checked (and may be focused and marked) as the window
    // shows them, so a hidden editor's pending texts go into them first.
    m_boxes.fill();
    m_boxes.toTexts();
    if (StoreResult storable = m_marks->checkStorable(); !storable.ok())
        return storable;
    // Boxes that hold another tag would overwrite this tag's texts.
    if (!holdsTag())
        return m_message->report(StoreMessages::saveFailure(storePath(), staleReason(m_loadedTag)));
    StoreAccess store{*this};
    const StoreResult result = m_message->report(m_edited.save(store, m_texts));
    if (result.ok()) {
        // What the file now holds goes back into the boxes: a text cut at the
        // save is shown cut, and later generations are built from it.
        for (int k = m_layout.boxes.first; k <= m_layout.boxes.last; ++k)
            m_texts[k] = Slot::trim(Slot::fit(m_texts[k], m_layout.boxes.width));
        m_edited.open(m_tag, m_texts);
        showTexts();
    }
    return result;
}

StoreResult TagEditor::open(int tag)
{
    show();
    const StoreResult loaded = loadTag(tag);
    generate();
    KeyboardHandover::enter(this, box(1));
    return loaded;
}

void TagEditor::saveAndLeave()
{
    if (!holdsTag()) {
        if (loadTag(m_tag).ok())
            m_message->showMessage(
                QStringLiteral("编辑框里原来不是标签 %1 的%2，现已重新读入，请核对后再按保存")
                    .arg(m_tag)
                    .arg(m_layout.noun));
        return;
    }
    // A failed save keeps the editor open with the texts as typed.
    if (!save().ok())
        return;
    leaving();
    hide();
    emit saved();
}
