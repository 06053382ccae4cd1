/*
 * Checks how the display platform is picked: chooseDisplayPlatform maps a DisplayEnvironment to a
 * choice, and platformOption turns that choice into the option string, which is empty when Qt
 * decides or there is no desktop. The second test sets the three environment variables through
 * ScopedVariable and lets DisplayEnvironment::current read them along with Qt's arguments, so it
 * covers both the reading and the choice.
 */
#include "main/DisplayPlatform.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Sets an environment variable (or removes it) for the life of the object.
class ScopedVariable
{
public:
    // The old state is saved before the change; std::nullopt removes the variable, while an empty
    // QByteArray sets it to empty.
    ScopedVariable(const char* name, std::optional<QByteArray> value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_saved(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // Restores what the constructor found: the saved value if the variable was set, otherwise it
    // removes the variable.
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    // Copying is deleted so that two objects never restore the same variable.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    // Keeps an unset variable apart from one set to empty, since qgetenv returns an empty array
    // for both.
    bool m_had;
    QByteArray m_saved;
};

} // namespace

TEST(DisplayPlatform, X11WhereverItIsOfferedUnlessTheUserNamedAPlatform)
{
    struct Case
    {
        DisplayEnvironment environment;
        DisplayPlatform chosen;
        const char* why;
    };
    // X11 wins whenever it is offered, so x11 and wayland together give Xcb, and platformNamed
    // overrides everything.
    const Case cases[] = {
        {{.x11 = true}, DisplayPlatform::Xcb, "an X11 desktop"},
        {{.x11 = true, .wayland = true}, DisplayPlatform::Xcb, "a Wayland desktop with Xwayland"},
        {{.wayland = true}, DisplayPlatform::Wayland, "a Wayland desktop without X11"},
        {{}, DisplayPlatform::NoDesktop, "no desktop at all"},
        {{.platformNamed = true, .x11 = true, .wayland = true},
         DisplayPlatform::QtChoice,
         "the user's choice wins"},
        {{.platformNamed = true, .wayland = true}, DisplayPlatform::QtChoice, "even where it is not ours"},
        {{.platformNamed = true}, DisplayPlatform::QtChoice, "offscreen, vnc, ... need no desktop"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseDisplayPlatform(c.environment), c.chosen) << c.why;

    EXPECT_EQ(platformOption(DisplayPlatform::Xcb), "xcb");
    EXPECT_EQ(platformOption(DisplayPlatform::Wayland), "wayland");
    EXPECT_TRUE(platformOption(DisplayPlatform::QtChoice).isEmpty());
    EXPECT_TRUE(platformOption(DisplayPlatform::NoDesktop).isEmpty());
}

TEST(DisplayPlatform, EnvironmentReadsEmptyVariablesAsUnsetAndSeesQtsPlatformOption)
{
    using Value = std::optional<QByteArray>;
    struct Case
    {
        Value qpa, display, wayland;
        QStringList qtArguments;
        DisplayPlatform chosen;
        const char* why;
    };
    const Case cases[] = {
        {{}, ":0", "wayland-0", {}, DisplayPlatform::Xcb, "both displays"},
        {{}, "", "wayland-0", {}, DisplayPlatform::Wayland, "an empty DISPLAY is none"},
        {"", ":0", {}, {}, DisplayPlatform::Xcb, "an empty QT_QPA_PLATFORM names nothing"},
        {"wayland", ":0", "wayland-0", {}, DisplayPlatform::QtChoice, "QT_QPA_PLATFORM"},
        {{}, ":0", "wayland-0", {"-platform", "wayland"}, DisplayPlatform::QtChoice, "-platform"},
        {{}, ":0", {}, {"-style", "fusion"}, DisplayPlatform::Xcb, "another Qt option"},
        {{}, "", "", {}, DisplayPlatform::NoDesktop, "both empty"},
    };
    for (const Case& c : cases) {
        // At the end of each loop pass the three objects are destroyed in reverse order, so every
        // variable goes back to its state from before the test.
        const ScopedVariable qpa("QT_QPA_PLATFORM", c.qpa);
        const ScopedVariable display("DISPLAY", c.display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
        // Only "-platform" among the Qt arguments counts as naming a platform; "-style fusion"
        // still leaves the choice to the displays.
        EXPECT_EQ(chooseDisplayPlatform(DisplayEnvironment::current(c.qtArguments)), c.chosen) << c.why;
    }
}
