#include "clippings/ClipEditor.h"

#include "core/ui/ControlStyle.h"
#include "core/ui/KeyboardHandover.h"
#include "core/ui/WindowOps.h"

namespace {

const QRect TextPlace(9, 9, 299, 294);
const QRect SavePlace(209, 331, 91, 20);
const QColor BoxText(0x00, 0x00, 0x40);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor CaptionText(0xFF, 0xFF, 0xC0);
const QColor LanHover(0xFA, 0xFA, 0x00);

constexpr int StyleCount = 11;
// Left edges of the style bar's hot areas, each 14 x 14 at top 2.
constexpr int LanLeft[StyleCount + 1] = {0, 52, 69, 86, 160, 177, 194, 211, 228, 245, 262, 279};

// What each hot area of the style bar does: 1-3 set the font size, 4-11 the text colour.
constexpr bool isFontChoice(int i)
{
    return i >= 1 && i <= 3;
}
constexpr bool isColorChoice(int i)
{
    return i >= 4 && i <= StyleCount;
}
double fontPoints(int choice)
{
    return isFontChoice(choice) ? 8 + choice : 9;
}
QColor textColor(int choice)
{
    // Black, dark red, brown, dark olive, dark green, dark teal, dark blue, dark purple.
    static const QRgb colors[] = {0x000000, 0x400000, 0x804040, 0x404000,
                                  0x004000, 0x004040, 0x000040, 0x400040};
    return isColorChoice(choice) ? QColor::fromRgb(colors[choice - 4]) : BoxText;
}

// What a screen reader calls each hot area of the style bar.
const char16_t* const StyleNames[StyleCount + 1] = {u"",         u"字号9",      u"字号10",   u"字号11",
                                                    u"黑色文字", u"深红文字",   u"褐色文字", u"深橄榄色文字",
                                                    u"深绿文字", u"深青色文字", u"深蓝文字", u"深紫文字"};

// A click: pressed and let go over the same control.
bool releasedOver(const QWidget* control, const QMouseEvent* e)
{
    return control->rect().contains(e->position().toPoint());
}

} // namespace

ClipEditor::ClipEditor(ClipStore& store, int index, ClipStyle& style, const QPoint& clippingsTopLeft)
    : KitWindow(QStringLiteral("blF_Edit"), {.moveToCornerFirst = false, .colorKey = false}),
      PicZiB(new PictureBox(this)), m_store(store), m_index(index), m_style(style), m_lan(PicZiB, {})
{
    setWindowTitle(QStringLiteral("编辑收藏文章"));
    setSkin(QStringLiteral("clippings_editor"));
    // Size and place beside the clippings window; the tip timer off; on top.
    placeWindow(this, clippingsTopLeft.x() + 20, clippingsTopLeft.y() + 40, 318, 357);
    TimWzTs = new Timer(this, [this] {
        PicWzTs->hide();
        TimWzTs->setEnabled(false);
    });
    TimWzTs->setEnabled(false);
    TimWzTs->setInterval(1000);
    keepOnTop(this);

    // The box.
    TextWz = new LimitedMemoBox(this);
    TextWz->setObjectName(QStringLiteral("TextWz"));
    TextWz->setAccessibleName(QStringLiteral("第%1号收藏文章").arg(m_index));
    ControlStyle::plainMemo(TextWz, ControlStyle::font(QStringLiteral("宋体"), 9), BoxText, White);
    TextWz->setMaxLength(ClipStore::SlotWidth);
    TextWz->clear();
    TextWz->setGeometry(TextPlace);
    TextWz->onMove = [this](QMouseEvent*) { ImSaveB->hide(); };

    // The caption.
    LTs = new Label(this);
    LTs->setObjectName(QStringLiteral("LTs"));
    ControlStyle::plainLabel(LTs, ControlStyle::font(QStringLiteral("宋体"), 9), CaptionText);
    LTs->setAlignment(Qt::AlignCenter);
    LTs->setTextFormat(Qt::PlainText);
    LTs->setGeometry(37, 335, 155, 13);
    LTs->setText(QStringLiteral("正在编辑第<%1>号收藏文章").arg(m_index));

    // The save button: a hot area over its face, lit by a brighter copy of the face.
    m_saveButton = std::make_unique<HotButton>(this, QStringLiteral("ImSave"), QStringLiteral("ImSaveB"),
                                               HotButton::Trigger::Click);
    m_saveButton->place(SavePlace, [this] { return picture(); });
    m_saveButton->setCaption(QStringLiteral("保存"));
    m_saveButton->onRun = [this] { save(); };
    ImSave = m_saveButton->hot();
    ImSaveB = m_saveButton->lit();

    // The style bar and its eleven hot areas, framed in black at rest.
    PicZiB->setObjectName(QStringLiteral("PicZiB"));
    PicZiB->setSkin(QStringLiteral("clippings_style_bar"));
    PicZiB->setGeometry(10, 309, 297, 20);
    m_lan(0)->setObjectName(QStringLiteral("LAn0"));
    m_lan(0)->hide();
    QList<QRect> frames;
    for (int i = 1; i <= StyleCount; ++i) {
        HotArea* hot = m_lan.load(i);
        hot->setObjectName(QStringLiteral("LAn%1").arg(i));
        hot->setAccessibleName(QString::fromUtf16(StyleNames[i]));
        hot->setGeometry(LanLeft[i], 2, 14, 14);
        hot->show();
        hot->onMove = [this, i](QMouseEvent*) { lanHover(i); };
        // The keyboard reaches it as the mouse does: marked when Tab lands on
        // it, chosen with Enter or Space.
        hot->onKeyboardFocusIn = [this, i] { lanHover(i); };
        hot->onActivate = [this, i] { chooseStyle(i); };
        // Taking the press keeps the release here, where it makes the click.
        hot->onDown = [](QMouseEvent*) {};
        hot->onUp = [this, i, hot](QMouseEvent* e) {
            if (releasedOver(hot, e))
                chooseStyle(i);
        };
        frames.append(hot->geometry());
    }
    PicZiB->outlines().setResting(frames);

    // The tip over the box's top-left corner.
    PicWzTs = new PictureBox(this);
    PicWzTs->setObjectName(QStringLiteral("PicWzTs"));
    PicWzTs->setSkin(QStringLiteral("clippings_tip"));
    PicWzTs->setGeometry(9, 9, 109, 19);
    PicWzTs->hide();

    // Why the clipping could not be read or written, or why text was refused:
    // at the foot of the box, as many lines as it takes. A click puts it away.
    m_message =
        new MessageLabel(this, QRect(TextPlace.left(), TextPlace.bottom() - 13, TextPlace.width(), 14));
    m_message->setWrapping(MessageLabel::Grow::Up);
    m_message->onDown = [this](QMouseEvent*) { m_message->clearMessage(); };
    TextWz->onRefused = [this](int offered, int room) {
        m_message->showMessage(
            QStringLiteral("收藏文章最多%1个字，这里还能加入%2个字，这次的%3个字没有加入。")
                .arg(ClipStore::SlotWidth)
                .arg(room)
                .arg(offered));
    };

    // The clipping as the file holds it. Should it not read, the box starts
    // from the list's copy, so that a save cannot wipe a clipping unseen.
    QString text = m_store.records().value(m_index);
    if (const StoreResult read = m_store.load(m_index, text); !read.ok()) {
        m_message->showMessage(read.message() + QStringLiteral("（编辑框中是列表里的文本）"));
    }
    m_edited.open(m_index, text);
    TextWz->setPlainText(text);
    // An edit puts the message away; an event that leaves the text as it was
    // (ibus sends an empty one after a refused commit) does not.
    connect(TextWz, &QPlainTextEdit::textChanged, m_message, [this, shown = TextWz->toPlainText()]() mutable {
        QString now = TextWz->toPlainText();
        if (now == shown)
            return;
        shown = std::move(now);
        m_message->clearMessage();
    });

    // An empty clipping shows the tip for a second.
    if (TextWz->length() == 0) {
        PicWzTs->show();
        PicWzTs->raise();
        TimWzTs->setEnabled(true);
    }

    // The choices of earlier openings.
    applyStyle();
}

void ClipEditor::open()
{
    KeyboardHandover::enter(this, TextWz);
}

void ClipEditor::applyStyle()
{
    TextWz->setFont(ControlStyle::font(QStringLiteral("宋体"), fontPoints(m_style.fontChoice)));
    ControlStyle::setTextColor(TextWz, textColor(m_style.colorChoice));
}

void ClipEditor::chooseStyle(int i)
{
    if (isFontChoice(i))
        m_style.fontChoice = i;
    else if (isColorChoice(i))
        m_style.colorChoice = i;
    else
        return;
    applyStyle();
}

void ClipEditor::lanHover(int i)
{
    PicZiB->outlines().clearMarks();
    PicZiB->outlines().mark(m_lan(i)->geometry(), LanHover);
}

void ClipEditor::clearHoverMarks()
{
    ImSaveB->hide();
    PicZiB->outlines().clearMarks();
}

bool ClipEditor::save()
{
    // The box never holds more than a slot, so nothing is cut here.
    if (!m_message->report(m_edited.save(m_store, TextWz->toPlainText())).ok())
        return false;
    hide();
    emit saved(m_index);
    return true;
}
