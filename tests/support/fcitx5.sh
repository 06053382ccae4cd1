# fcitx5 with pinyin, as a Chinese desktop runs it: sourced after e2e.sh
# and session_bus.sh, inside a display. The profile makes pinyin the
# default input method and active in every new input context, with cloud
# pinyin off (the tests reach no network), so that `xdotool type nihao`
# and a space into any text box commit 你好.

# Writes the profile, starts fcitx5 and waits until it serves the session
# bus; exports what Qt programs read to talk to it. About 0.5 s.
start_fcitx5() {
    need fcitx5 fcitx5-remote
    [ -f /usr/share/fcitx5/inputmethod/pinyin.conf ] || not_installed "fcitx5 pinyin (fcitx5-chinese-addons)"
    ls /usr/lib/*/qt6/plugins/platforminputcontexts/libfcitx5platforminputcontextplugin.so >/dev/null 2>&1 ||
        not_installed "fcitx5's Qt 6 module (fcitx5-frontend-qt6)"
    local config="$XDG_CONFIG_HOME/fcitx5"
    mkdir -p "$config/conf"
    cat >"$config/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=pinyin

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=pinyin
Layout=

[GroupOrder]
0=Default
PROFILE
    cat >"$config/config" <<'CONFIG'
[Behavior]
ActiveByDefault=True
CONFIG
    cat >"$config/conf/pinyin.conf" <<'PINYIN'
CloudPinyinEnabled=False
PINYIN
    # Qt programs load fcitx5's input context module (it talks D-Bus);
    # XMODIFIERS serves programs that use XIM.
    export QT_IM_MODULE=fcitx XMODIFIERS=@im=fcitx GTK_IM_MODULE=fcitx
    # What a test does not use stays off: the tray and notification parts,
    # the other front ends, cloud pinyin, the Wayland parts.
    fcitx5 --disable=kimpanel,notificationitem,notifications,spell,clipboard,emoji,cloudpinyin,wayland,waylandim,fcitx4frontend,ibusfrontend \
        >"$work/fcitx5.log" 2>&1 &
    helpers+=("$!")
    wait_until 30 bus_name_owned org.fcitx.Fcitx5 || fail "fcitx5 did not start: $(cat "$work/fcitx5.log")"
}

# Waits (up to 30 s) until the focused text box talks to fcitx5 and pinyin
# composes there. fcitx5-remote says 2 only for a focused input context
# that is active: keys typed before that reach the box as plain letters.
# Pinyin loads its dictionaries in the first seconds after fcitx5 starts
# (about 3 s on two busy cores); keys typed before that wait for it, so a
# test that looks for what they did not do (no composition drawn) would
# look too early.
await_fcitx5_pinyin() {
    wait_until 30 fcitx5_composing ||
        fail "fcitx5: no focused box with pinyin (state $(fcitx5-remote), input method $(fcitx5-remote -n)): $(tail -5 "$work/fcitx5.log")"
}

fcitx5_composing() {
    [ "$(fcitx5-remote 2>/dev/null)" = 2 ] && [ "$(fcitx5-remote -n 2>/dev/null)" = pinyin ] &&
        grep -q 'Loaded addon pinyin$' "$work/fcitx5.log"
}
