/*
 * Exercises the window kit through small scenes. Most tests drive a SampleWindow of three commands
 * with QTest or the MouseGestures helper and check hover lights, presses, drags and the
 * double-click rules. Others cover the help slide, lamp and copy popup timers, and the Desktop's
 * reports on opening an address. The rest check window placement, the colour-key mask, where
 * InstanceLock keeps its file, MessageLayout's wrapping and the Skin pixel files. FakeDesktop
 * supplies a fixed screen, available area and clipboard where a test needs them.
 */
#include "core/ui/ControlStyle.h"
#include "core/ui/CopyConfirmPopup.h"
#include "core/ui/Desktop.h"
#include "core/ui/ExclusiveToggle.h"
#include "core/ui/HelpSlide.h"
#include "core/ui/Image.h"
#include "core/ui/InstanceLock.h"
#include "core/ui/KitWindow.h"
#include "core/ui/Lamp.h"
#include "core/ui/MessageLayout.h"
#include "core/ui/PictureBox.h"
#include "core/ui/Skin.h"
#include "core/ui/WindowOps.h"
#include "support/FakeDesktop.h"
#include "support/MouseGestures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// A window with three commands on its background and a help picture.
class SampleWindow : public KitWindow
{
public:
    SampleWindow()
        : KitWindow(QStringLiteral("sample"), {true, true}), help(this, QString(), QRect(10, 0, 100, 80))
    {
        // A single flat colour, so the lit highlight can be compared with it.
        QPixmap face(200, 100);
        face.fill(QColor(0x30, 0x60, 0x90));
        setPicture(face);
        // Three commands; the first entry of the list is empty, and the next three become the
        // tooltips of commands 1 to 3.
        createButtons(3, {QString(), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        applyLoadStyle();
        // placeCommand takes the index, x, y, width and height in window pixels. The commands sit
        // side by side on row 10, which leaves (150, 80) as bare background for the drag tests.
        placeCommand(1, 10, 10, 30, 20);
        placeCommand(2, 50, 10, 30, 20);
        placeCommand(3, 90, 10, 30, 20);
        resize(200, 100);
    }
    // Records each press in order, then runs then, so a test can make a command open another
    // window.
    void commandPressed(int index) override
    {
        pressed.append(index);
        if (then)
            then(index);
    }
    QList<int> pressed;
    std::function<void(int)> then; // what a command does besides
    HelpSlide help;
};

// Shows the window at a place of the screen, drawn and ready for the mouse.
void showAt(QWidget& w, const QPoint& place)
{
    // The window is moved before it is shown so it appears at the given point, and the wait makes
    // sure it is exposed before any mouse events arrive.
    w.move(place);
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
}

} // namespace

TEST(WindowKit, HoverLightsOneCommandAndPressRunsIt)
{
    SampleWindow w;
    w.show();
    QTest::mouseMove(w.An(1), QPoint(5, 5));
    // After hovering command 1 and then command 3, only command 3's light may stay on.
    QTest::mouseMove(w.An(3), QPoint(5, 5));
    EXPECT_TRUE(w.AnB(1)->isHidden());
    EXPECT_FALSE(w.AnB(3)->isHidden());
    EXPECT_EQ(w.An(3)->toolTip(), QStringLiteral("三"));
    // The highlight is a lit copy of the face: brighter than the background.
    const QImage lit = w.AnB(3)->picture().toImage();
    // The centre pixel of the highlight must be brighter in grey than the face colour it was lit
    // from.
    EXPECT_GT(qGray(lit.pixel(lit.width() / 2, lit.height() / 2)), qGray(QColor(0x30, 0x60, 0x90).rgb()));

    // Moving onto bare background puts every light out.
    QTest::mouseMove(&w, QPoint(150, 80));
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(w.AnB(i)->isHidden());

    QTest::mousePress(w.An(2), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(w.pressed, QList<int>{2});
    // A hidden command lets the press through to the window (a drag, not a command).
    w.An(1)->hide();
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(w.pressed, QList<int>{2});
}

TEST(WindowKit, DragFollowsTheMouseWhenTheWindowManagerWillNot)
{
    SampleWindow w;
    w.move(100, 100);
    w.show();
    const QPoint start = w.pos();
    // (150, 80) is bare background, so the press starts a drag. The move, sent directly with the
    // left button held, must shift the window by the same (10, 15) that the pointer moved.
    QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(150, 80));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 95), w.mapToGlobal(QPointF(160, 95)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(160, 95));
    EXPECT_EQ(w.pos(), start + QPoint(10, 15));
}

TEST(WindowKit, ADoubleClickPressesOnceAndDragsNothing)
{
    SampleWindow w;
    showAt(w, QPoint(100, 100));
    MouseGestures mouse;
    // On a command: it runs once.
    mouse.doubleClick(&w, MouseGestures::centreOf(w.An(2)));
    EXPECT_EQ(w.pressed, QList<int>{2});
    // On the background: the first press drags while held, the second does not.
    const QPoint start = w.pos();
    const QPoint background = MouseGestures::on(&w, QPoint(150, 80));
    mouse.pause();
    // The click is released before any move, so it drags nothing. The press right after completes
    // a double-click, and its move must leave the window where it was.
    mouse.click(&w, background);
    mouse.press(&w, background);
    mouse.move(&w, background + QPoint(30, 20));
    mouse.release(&w, background + QPoint(30, 20));
    EXPECT_EQ(w.pos(), start);
    EXPECT_EQ(w.pressed, QList<int>{2});
}

TEST(WindowKit, TheSecondPressOnAWindowThatOpenedUnderThePointerIsDropped)
{
    // Command 1 of the first window opens the second over it; the second's
    // command 1 and a box of its own lie where the pointer is.
    SampleWindow first;
    SampleWindow second;
    first.setGeometry(100, 100, 200, 100);
    second.setGeometry(100, 100, 200, 100);
    auto* box = new QLineEdit(&second);
    box->setGeometry(150, 60, 40, 20);
    box->setText(QStringLiteral("word"));
    // A press on any of first's commands shows second over the same geometry, so second appears
    // right under the pointer.
    first.then = [&second](int) { second.show(); };
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    MouseGestures mouse;
    // The points put the pointer on second's command 1, on its box and on bare background. First's
    // command 1 is moved under each point in turn so that clicking there opens second.
    for (const QPoint& point : {QPoint(15, 15), QPoint(160, 70), QPoint(120, 80)}) {
        SCOPED_TRACE(point.x());
        // Each round starts with second hidden, so the click shows it anew.
        second.hide();
        first.pressed.clear();
        first.placeCommand(1, point.x() - 5, point.y() - 5, 10, 10);
        mouse.pause();
        const QPoint at = MouseGestures::on(&first, point);
        mouse.click(&first, at);
        ASSERT_TRUE(second.isVisible());
        // On the new window's command, box or background: nothing runs, moves or takes the focus.
        mouse.press(&second, at);
        mouse.move(&second, at + QPoint(30, 20));
        mouse.release(&second, at + QPoint(30, 20));
        EXPECT_EQ(first.pressed, QList<int>{1});
        EXPECT_TRUE(second.pressed.isEmpty());
        // second stays where setGeometry put it, so the held move did not drag it.
        EXPECT_EQ(second.pos(), QPoint(100, 100));
        EXPECT_FALSE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), QString());
    }
}

TEST(WindowKit, ABoxBeingTypedInKeepsItsDoubleClick)
{
    SampleWindow w;
    auto* box = new QLineEdit(&w);
    box->setGeometry(120, 60, 70, 20);
    box->setText(QStringLiteral("one two"));
    showAt(w, QPoint(100, 100));
    MouseGestures mouse;
    // A double-click near the start of the box selects its first word, so the window leaves a text
    // box's own double-click alone.
    mouse.doubleClick(&w, MouseGestures::on(box, QPoint(4, 10)));
    EXPECT_EQ(box->selectedText(), QStringLiteral("one"));
}

TEST(WindowKit, ADragEndsAtItsReleaseWhereverTheMouseIs)
{
    SampleWindow w;
    showAt(w, QPoint(100, 100));
    MouseGestures mouse;
    const QPoint background = MouseGestures::on(&w, QPoint(150, 80));
    // Held from the background and let go far outside the window.
    mouse.press(&w, background);
    mouse.move(&w, background + QPoint(200, 150));
    mouse.move(&w, background + QPoint(300, 250));
    mouse.release(&w, background + QPoint(300, 250));
    // The window began at (100, 100) and the pointer moved (300, 250) in all, so it ends at (400,
    // 350). The move after the release changes nothing.
    EXPECT_EQ(w.pos(), QPoint(400, 350));
    mouse.move(&w, background + QPoint(350, 300));
    EXPECT_EQ(w.pos(), QPoint(400, 350));
    // A release that never came (another program took it): the next move
    // without the button ends the drag.
    mouse.pause();
    const QPoint again = MouseGestures::on(&w, QPoint(150, 80));
    mouse.press(&w, again);
    // A move with no button held, as if the release had never arrived, ends the drag. The
    // held-button move after it must not move the window, and no widget may keep the mouse grab.
    QMouseEvent lost(QEvent::MouseMove, QPointF(160, 90), w.mapToGlobal(QPointF(160, 90)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &lost);
    QMouseEvent held(QEvent::MouseMove, QPointF(190, 95), w.mapToGlobal(QPointF(190, 95)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &held);
    EXPECT_EQ(w.pos(), QPoint(400, 350));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    mouse.release(&w, again); // the button up again for the tests that follow
}

TEST(WindowKit, TheDesktopTellsWhyAnAddressWasNotOpened)
{
    // A stand-in xdg-open first on the PATH, answering as xdg-open does.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // The old PATH is kept so it can be appended after the test directory and restored at the end.
    const QByteArray path = qgetenv("PATH");
    const QString marker = bin.filePath(QStringLiteral("opened"));
    struct Case
    {
        const char* comment;
        QByteArray script; // empty: no xdg-open at all
        QString told;      // empty: opened, nothing told
    };
    const QString address = QStringLiteral("https://www.example.org/s?wd=%BB%AF");
    const Case cases[] = {
        {"no browser known", "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n",
         QStringLiteral("没有找到可以打开网址的浏览器（xdg-open: no method available for opening '%1'）")
             .arg(address)},
        {"the browser failed, silently", "exit 4\n", QStringLiteral("浏览器没能打开它")},
        {"opened", "touch \"" + QFile::encodeName(marker) + "\"\nexit 0\n", QString()},
        {"no xdg-open", QByteArray(), QStringLiteral("没有找到可以打开它的程序")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        // Removed each round, so the case without a script finds none left from the one before.
        QFile::remove(bin.filePath(QStringLiteral("xdg-open")));
        if (!c.script.isEmpty()) {
            QFile script(bin.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\n" + c.script);
            script.close();
            ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // Without a script PATH holds only the empty test directory, so no xdg-open can be found
        // at all. Otherwise the test directory comes first, so its script is the one found.
        qputenv("PATH", QFile::encodeName(bin.path()) + (c.script.isEmpty() ? QByteArray() : ":" + path));
        bool told = false;
        QString reason;
        // The callback is called only when the address was not opened, with the reason to show.
        Desktop::current().openUrl(address, [&](const QString& why) {
            told = true;
            reason = why;
        });
        // In the opened case the marker file shows the script ran, and no reason may follow;
        // otherwise the reason must come within ten seconds and match exactly.
        if (c.told.isEmpty()) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
            QTest::qWait(300); // time for its exit to come in
            EXPECT_FALSE(told) << reason.toStdString();
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return told; }, 10000));
            EXPECT_EQ(reason, c.told);
        }
    }
    // PATH is restored for the tests that follow.
    qputenv("PATH", path);
}

TEST(WindowKit, CenterFormUsesTheScreenSize)
{
    FakeDesktop desktop;
    QWidget w;
    centerWindow(&w, 426, 287);
    // FakeDesktop's default screen is 1024 by 768 here: (1024 − 426) / 2 = 299 and (768 − 287) / 2
    // = 240, rounded down.
    EXPECT_EQ(w.geometry(), QRect((1024 - 426) / 2, (768 - 287) / 2, 426, 287));
    desktop.screen = QSize(1920, 1080);
    centerWindow(&w, 1000, 283);
    // (1920 − 1000) / 2 = 460 and (1080 − 283) / 2 = 398, rounded down.
    EXPECT_EQ(w.geometry(), QRect(460, 398, 1000, 283));
}

TEST(WindowKit, HelpSlidesInAndOutInTenSteps)
{
    SampleWindow w;
    w.show();
    HelpSlide& help = w.help;
    // The slide built in SampleWindow at (10, 0, 100, 80) starts hidden and runs on a 20 ms timer.
    EXPECT_EQ(help.picture()->objectName(), QStringLiteral("PicHlp"));
    EXPECT_TRUE(help.picture()->isHidden());
    EXPECT_EQ(help.timer()->interval(), 20);
    help.toggle();
    EXPECT_EQ(help.direction(), HelpSlide::Direction::In);
    EXPECT_TRUE(help.timer()->isEnabled());
    QList<int> tops;
    for (int i = 0; i < 10; ++i) {
        help.timer()->tick();
        tops.append(help.picture()->y());
    }
    // Ten ticks move the picture down 8 pixels each, a tenth of its 80-pixel height, from -72 to
    // 0, where the timer stops.
    EXPECT_EQ(tops, (QList<int>{-72, -64, -56, -48, -40, -32, -24, -16, -8, 0}));
    EXPECT_FALSE(help.timer()->isEnabled());
    EXPECT_FALSE(help.picture()->isHidden());

    help.toggle(); // shown: slides out
    EXPECT_EQ(help.direction(), HelpSlide::Direction::Out);
    // Sliding out, nine ticks bring it up to -72 while it stays shown. The tenth puts it at -80,
    // wholly above the window, and hides it.
    for (int i = 0; i < 9; ++i)
        help.timer()->tick();
    EXPECT_EQ(help.picture()->y(), -72);
    EXPECT_FALSE(help.picture()->isHidden());
    help.timer()->tick();
    EXPECT_EQ(help.picture()->y(), -80);
    EXPECT_TRUE(help.picture()->isHidden());
    EXPECT_FALSE(help.timer()->isEnabled());
}

TEST(WindowKit, ColorKeyMakesMagentaSeeThrough)
{
    SampleWindow w; // applyLoadStyle with colour key
    QPixmap face(200, 100);
    face.fill(QColor(0xFF, 0x00, 0xFF));
    {
        QPainter p(&face);
        p.fillRect(0, 0, 120, 100, QColor(0x20, 0x40, 0x60));
    }
    w.setPicture(face);
    w.show();
    // The mask is computed after showing: the dark left 120 columns are in it and the magenta ones
    // are not.
    w.updateColorKeyMask();
    EXPECT_TRUE(w.mask().contains(QPoint(5, 50)));
    EXPECT_FALSE(w.mask().contains(QPoint(150, 50)));
    EXPECT_TRUE(w.mask().contains(QPoint(100, 15))); // a command's place stays solid
}

TEST(WindowKit, PopupUnloadsItselfAndReloadsOnNextUse)
{
    CopyConfirmPopup::confirmAt(QPoint(40, 50));
    ASSERT_TRUE(CopyConfirmPopup::isLoaded());
    CopyConfirmPopup& first = CopyConfirmPopup::instance();
    // The popup is a 23 by 15 window at the given point, shown and timed for 500 ms.
    EXPECT_EQ(first.geometry(), QRect(40, 50, 23, 15));
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.timer()->interval(), 500);
    EXPECT_TRUE(first.timer()->isEnabled());
    CopyConfirmPopup::confirmAt(QPoint(70, 80)); // a second confirmation moves it
    EXPECT_EQ(CopyConfirmPopup::instance().pos(), QPoint(70, 80));
    // expire unloads the popup, but deleting it is deferred. The posted DeferredDelete events are
    // delivered first, so the next confirmation has to load a fresh instance.
    CopyConfirmPopup::instance().expire();
    EXPECT_FALSE(CopyConfirmPopup::isLoaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CopyConfirmPopup::confirmAt(QPoint(1, 2));
    EXPECT_TRUE(CopyConfirmPopup::isLoaded());
    // Expired so that no popup is left over for later tests.
    CopyConfirmPopup::instance().expire();
}

TEST(WindowKit, LampBlinksOnItsTimerAndTellsWhatBlinksWithIt)
{
    SampleWindow w;
    Lamp lamp(&w, QStringLiteral("lamp"), QRect(183, 14, 7, 35));
    EXPECT_EQ(lamp.picture()->objectName(), QStringLiteral("Deng"));
    // The lamp's picture takes exactly the rectangle it was given, and its timer is already
    // running at one second.
    EXPECT_EQ(lamp.picture()->geometry(), QRect(183, 14, 7, 35));
    EXPECT_TRUE(lamp.timer()->isEnabled());
    EXPECT_EQ(lamp.timer()->interval(), 1000);
    QList<bool> told;
    lamp.onBlink = [&](bool on) { told.append(on); };
    for (int i = 0; i < 4; ++i) {
        lamp.timer()->tick();
        EXPECT_EQ(lamp.picture()->isHidden(), i % 2 == 0) << i; // out first, then on again
    }
    // onBlink hears every change, off first since the lamp starts shown.
    EXPECT_EQ(told, (QList<bool>{false, true, false, true}));
}

TEST(InstanceLockTest, SecondCopyIsRefusedAndAStaleLockIsTakenOver)
{
    QTemporaryDir runtime;
    // The lock file goes under XDG_RUNTIME_DIR, and the directory is made owner-only so that
    // InstanceLock accepts it.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    {
        InstanceLock first;
        ASSERT_TRUE(first.acquire());
        InstanceLock second;
        // While first holds the lock, a second acquire in the same process is refused.
        EXPECT_FALSE(second.acquire());
    }
    // A lock left by a process that no longer runs.
    QFile stale(QDir(runtime.path()).filePath(QStringLiteral("morrowleaf.lock")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The file holds a process id line for a process that does not run, a name line and this
    // host's name; acquire must take such a lock over.
    stale.write("999999999\nwindow_kit_tests\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    InstanceLock next;
    EXPECT_TRUE(next.acquire());
}

TEST(WindowKit, CloseRequestIsLeftToTheWindow)
{
    SampleWindow w;
    w.show();
    // Without a way out of its own a window stays as it is.
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
}

TEST(WindowKit, LightsAreOutWhenAWindowIsEnabledOrShownAgain)
{
    SampleWindow w;
    w.show();
    QTest::mouseMove(w.An(2), QPoint(5, 5));
    ASSERT_FALSE(w.AnB(2)->isHidden());
    // Disabling and enabling, or hiding and showing, puts the light out even though the pointer
    // never left the command.
    w.setEnabled(false);
    w.setEnabled(true);
    EXPECT_TRUE(w.AnB(2)->isHidden());
    QTest::mouseMove(w.An(2), QPoint(5, 5));
    w.hide();
    w.show();
    EXPECT_TRUE(w.AnB(2)->isHidden());
}

TEST(WindowKit, PlaceWindowKeepsWindowsOnTheAvailableArea)
{
    FakeDesktop desktop;
    desktop.screen = QSize(800, 600);
    desktop.available = QRect(0, 0, 800, 570); // a panel along the bottom
    QWidget w;
    struct Case
    {
        QRect wanted;
        QPoint placed;
    };
    // The window is pushed back inside the available 800 by 570 area: 800 − 244 = 556 and 570 −
    // 500 = 70. A window larger than the area keeps its size, with its top-left corner at (0, 0).
    const Case cases[] = {
        {{100, 100, 200, 100}, {100, 100}}, // fits: where asked
        {{617, 106, 244, 500}, {556, 70}},  // off the right and bottom edges: pushed back in
        {{-94, -43, 300, 300}, {0, 0}},     // off the top-left corner
        {{-94, -43, 988, 686}, {0, 0}},     // larger than the area: its top-left corner on it
    };
    for (const Case& c : cases) {
        placeWindow(&w, c.wanted.x(), c.wanted.y(), c.wanted.width(), c.wanted.height());
        EXPECT_EQ(w.pos(), c.placed) << c.wanted.x() << "," << c.wanted.y();
        // Only the position changes; the size stays as asked.
        EXPECT_EQ(w.size(), c.wanted.size());
    }
}

TEST(WindowKit, CopyAndConfirmCopiesOnlyText)
{
    FakeDesktop desktop;
    // An empty text copies nothing and loads no popup.
    EXPECT_FALSE(copyAndConfirm(QString(), QPoint(10, 10)));
    EXPECT_TRUE(desktop.clipboard.isEmpty());
    EXPECT_FALSE(CopyConfirmPopup::isLoaded());
    // Secret marks the clip, and FakeDesktop records true for it in secret.
    EXPECT_TRUE(copyAndConfirm(QStringLiteral("密码123"), QPoint(40, 50), Desktop::Clip::Secret));
    EXPECT_EQ(desktop.clipboard, QStringList{QStringLiteral("密码123")});
    EXPECT_EQ(desktop.secret, QList<bool>{true});
    ASSERT_TRUE(CopyConfirmPopup::isLoaded());
    EXPECT_EQ(CopyConfirmPopup::instance().pos(), QPoint(40, 50));
    EXPECT_TRUE(CopyConfirmPopup::instance().isVisible());
    CopyConfirmPopup::instance().expire();
}

TEST(WindowKit, ExclusiveToggleShowsOneAtATime)
{
    QWidget a, b, c;
    ExclusiveToggle toggle;
    for (QWidget* w : {&a, &b, &c})
        toggle.add(w);
    // Showing b hides a; toggling b again hides it too, so none is left visible.
    toggle.toggle(&a);
    toggle.toggle(&b);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(b.isVisible());
    toggle.toggle(&b);
    EXPECT_FALSE(b.isVisible());
    EXPECT_FALSE(c.isVisible());
}

TEST(WindowKit, OutlinesRestBlackAndMarksGoAway)
{
    PictureBox canvas(nullptr);
    canvas.resize(60, 40);
    canvas.setBackColor(Qt::white);
    canvas.outlines().setResting({QRect(10, 10, 20, 10)});
    canvas.outlines().mark(QRect(10, 10, 20, 10), QColor(0xFA, 0x96, 0x32));
    const auto pixel = [&](int x, int y) { return canvas.grab().toImage().pixelColor(x, y); };
    // The frame runs one pixel outside the box.
    EXPECT_EQ(pixel(9, 9), QColor(0xFA, 0x96, 0x32));
    EXPECT_EQ(pixel(30, 20), QColor(0xFA, 0x96, 0x32));
    canvas.outlines().clearMarks();
    EXPECT_EQ(pixel(9, 9), QColor(Qt::black));
    EXPECT_EQ(pixel(15, 15), QColor(Qt::white));
}

TEST(InstanceLockTest, LockLivesOnlyWhereNoOtherUserCanWrite)
{
    QTemporaryDir home;
    const QString cache = home.filePath(QStringLiteral("cache"));
    const QString own = cache + QStringLiteral("/morrowleaf");
    // The fallback lock directory is cache/morrowleaf under the temporary home.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    struct Case
    {
        QByteArray runtime; // XDG_RUNTIME_DIR, unset when empty
        mode_t mode;        // of that directory
        bool runtimeUsed;
        const char* why;
    };
    const QByteArray runtime = QFile::encodeName(home.filePath(QStringLiteral("run")));
    const Case cases[] = {
        {runtime, 0700, true, "a private runtime directory"},
        {runtime, 0777, false, "a runtime directory others can write is not used"},
        {runtime, 0770, false, "nor one the group can write"},
        {QByteArray(), 0, false, "no runtime directory: never the shared temporary directory"},
    };
    for (const Case& c : cases) {
        if (c.runtime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            QDir().mkpath(QFile::decodeName(c.runtime));
            ::chmod(c.runtime.constData(), c.mode);
            qputenv("XDG_RUNTIME_DIR", c.runtime);
        }
        InstanceLock lock;
        EXPECT_TRUE(lock.problem().isEmpty()) << c.why;
        EXPECT_EQ(lock.directory(), c.runtimeUsed ? QFile::decodeName(c.runtime) : own) << c.why;
        EXPECT_TRUE(lock.acquire()) << c.why;
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(lock.directory()).constData(), &st), 0);
        // Whichever directory is chosen, neither the group nor others hold any permission bit on
        // it.
        EXPECT_EQ(st.st_mode & 077, 0u) << c.why;
    }
    // A directory of our own that another user could write to is refused.
    ::chmod(QFile::encodeName(own).constData(), 0777);
    // Once the fallback directory is writable by everyone, the lock reports a problem and refuses
    // to acquire.
    InstanceLock refused;
    EXPECT_FALSE(refused.problem().isEmpty());
    EXPECT_FALSE(refused.acquire());
    // Unset so that later tests use the default cache directory.
    qunsetenv("XDG_CACHE_HOME");
}

TEST(WindowKit, MessagesWrapWholeAndOnlyAPathsMiddleGivesWay)
{
    const QFont font = ControlStyle::font(QStringLiteral("宋体"), 9);
    const QString deepDir = QStringLiteral("/home/用户/") + QStringLiteral("很长的目录名称").repeated(10) +
                            QStringLiteral("/数据 备份/MorrowleafData");
    const QString unreadable =
        QStringLiteral("无法读取文件 ") + deepDir + QStringLiteral("/WzData.dat：文件不存在");
    const QString unstorable =
        QStringLiteral("第一独立标题·词组二·第5行中的字符“😀”（U+1F600）没有 GBK 编码，请删去后再保存");
    struct Case
    {
        const char* what;
        QString message;
        int width;
        int wanted;
        bool elided; // the path's middle gave way
    };
    // width is the caption's width in pixels and wanted the number of lines it offers. Elided
    // cases must fit by dropping part of the path's middle; the others must keep every character.
    const Case cases[] = {
        {"fits on one line", QStringLiteral("无法读取文件 /tmp/d/BTData.dat：文件不存在"), 900, 1, false},
        {"no path: wraps onto as many lines as it needs", unstorable, 150, 2, false},
        {"a long path with room enough", unreadable, 286, 20, false},
        {"a long path in a narrow caption", unreadable, 286, 4, true},
        {"a long path on one wide line", unreadable, 944, 1, true},
    };
    const QFontMetrics metrics(font);
    for (const Case& c : cases) {
        const QStringList lines = MessageLayout::lines(c.message, font, c.width, c.wanted);
        const QString shown = lines.join(QString());
        for (const QString& line : lines) {
            QString inked = line;
            // Trailing spaces may run past the width, so only the inked part is measured.
            while (inked.endsWith(QLatin1Char(' ')))
                inked.chop(1);
            EXPECT_LE(metrics.horizontalAdvance(inked), c.width) << c.what << ": " << line.toStdString();
        }
        if (!c.elided) {
            EXPECT_EQ(shown, c.message) << c.what;
            continue;
        }
        // Everything but the path's middle is shown: what precedes the path,
        // the file's name and the reason after it.
        EXPECT_LE(lines.size(), c.wanted) << c.what;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("无法读取文件 /home/"))) << c.what << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("…/WzData.dat：文件不存在")))
            << c.what << shown.toStdString();
        EXPECT_LT(shown.size(), c.message.size()) << c.what;
    }
    // Paths are found where they start and end in the stores' messages.
    EXPECT_EQ(MessageLayout::paths(unreadable),
              (QList<QPair<qsizetype, qsizetype>>{{7, deepDir.size() + 11}}));
    // The prefix before the path is 9 units, and the path "/a b/c", 6 units long, keeps its inner
    // space.
    EXPECT_EQ(MessageLayout::paths(QStringLiteral("无法创建数据目录 /a b/c")),
              (QList<QPair<qsizetype, qsizetype>>{{9, 6}}));
    EXPECT_TRUE(MessageLayout::paths(unstorable).isEmpty());
}

TEST(WindowKit, UnscaledPicturesAreTheirSvgAsTheProgramWouldDrawIt)
{
    // The build renders every picture for unscaled screens; what the windows
    // get must be what drawing the SVG here gives, captions included.
    ASSERT_DOUBLE_EQ(qApp->devicePixelRatio(), 1.0);
    ControlStyle::installFontSubstitutes();
    const QStringList svgs = QDir(QStringLiteral(":/skins")).entryList({QStringLiteral("*.svg")});
    ASSERT_FALSE(svgs.isEmpty());
    for (const QString& svg : svgs) {
        const QString name = svg.chopped(4);
        SCOPED_TRACE(name.toStdString());
        // Every SVG must have a matching .pixels resource next to it.
        ASSERT_TRUE(QFile::exists(QStringLiteral(":/skin-pixels/%1.pixels").arg(name)));
        const QImage shown = Skin::picture(name).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage drawn =
            Skin::render(QStringLiteral(":/skins/%1").arg(svg), 1.0).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(shown.size(), drawn.size());
        // Within a shade of what drawing here gives.
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = drawn.pixel(x, y);
                // worst is the largest difference in any channel of any pixel, and up to 2 levels
                // are allowed.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        EXPECT_LE(worst, 2);
    }
}

TEST(WindowKit, PixelsFilesKeepEveryPixelAndRefuseWhatIsNotOne)
{
    QImage image(5, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qPremultiply(qRgba(40 * x, 80 * y, 200, 60 + 40 * x)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.pixels"));
    ASSERT_TRUE(Skin::writePixels(image, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(Skin::readPixels(bytes), image);
    // The pixels start on a word boundary even when the bytes do not.
    const QByteArray shifted = QByteArray(1, '\0') + bytes;
    // fromRawData from offset 1 gives the same bytes a misaligned start.
    EXPECT_EQ(Skin::readPixels(QByteArray::fromRawData(shifted.constData() + 1, bytes.size())), image);

    QByteArray otherMagic = bytes;
    otherMagic[0] = 'X';
    QByteArray hugeWidth = bytes;
    // Byte 7 set to 0x7f gives a stored size too large to accept.
    hugeWidth[7] = '\x7f';
    // The short case drops 5 × 4 bytes, one row of five four-byte pixels, and the long one adds a
    // byte. Each entry must make readPixels return a null image.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } refused[] = {
        {"nothing", QByteArray()},
        {"the header only", bytes.left(12)},
        {"a row short", bytes.chopped(5 * 4)},
        {"a byte too many", bytes + '\0'},
        {"another magic", otherMagic},
        {"a size past any window", hugeWidth},
        {"a PNG", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(Skin::readPixels(r.bytes).isNull());
    }
}
