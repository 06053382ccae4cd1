#pragma once

#include "assist/InfoField.h"
#include "assist/InfoStore.h"
#include "core/EditedRecord.h"
#include "core/ui/ControlArray.h"
#include "core/ui/EditPanel.h"
#include "core/ui/HelpSlide.h"
#include "core/ui/KitWindow.h"
#include "core/ui/Lamp.h"
#include "core/ui/LimitedLineBox.h"
#include "core/ui/MessageNote.h"
#include "core/ui/MouseControls.h"
#include "core/ui/PictureBox.h"

#include <QPoint>
#include <memory>

// The info assistant: one of eight groups of 21 contact details, each copied with a press.
// Created hidden at start-up, placed once beside where the main window then
// stands; shown and hidden by the main window.
//
// The fields LB(1..21) and the edit boxes Text1(1..21) are made when the
// window first shows (or a box is first asked for); until then the window
// keeps the group's texts for them.
class InfoAssistant : public KitWindow
{
    Q_OBJECT

public:
    enum Command
    {
        Group1 = 1, // commands 1 to 8 show groups 1 to 8
        Group8 = 8,
        Help = 9,
        Exit = 10,
        Edit = 11,
        Save = 12,
    };
    // The field captioned 密码: copied as a secret.
    static constexpr int PasswordSlot = 2;

    explicit InfoAssistant(const QPoint& mainTopLeft);

    // Display field k and edit box k, 1 to 21 (made on first use).
    InfoField* LB(int k);
    TextBox* Text1(int k);
    bool boxesBuilt() const { return m_built; }
    // Where field k lies in the window (its edit box lies over it in the panel).
    static QRect fieldPlace(int k);

    EditPanel* PicEdit; // the edit panel
    Label* Ls;          // the group number in the edit panel
    PictureBox* PicHlp; // the help picture
    HelpSlide& help() { return *m_help; }
    Lamp& lamp() { return *m_lamp; }

    // The group shown, 1 to 8.
    int group() const { return m_group; }

    // Every command light out but the current group's.
    void unlightCommands() override;
    // The lights as unlightCommands leaves them, and every field outline back to black.
    void clearHoverMarks() override;
    void commandPressed(int index) override;

    const InfoStore& store() const { return m_store; }
    // The store's file changed on disk: the window shows it again, unless
    // the edit panel is open (its save tells whether the group changed, and
    // shows the group as the file then holds it).
    void storeChanged();

protected:
    // A close request hides the window, as its exit button does.
    void closeRequested() override { commandPressed(Exit); }
    void showEvent(QShowEvent* e) override;

private:
    void ensureBoxes();
    void restack();
    // The store's texts to the fields (text and visibility), to the edit boxes.
    void showFields();
    void showEditBoxes();
    void showGroup(int g);
    void openEdit();
    void saveAndClose();
    // Shows a failure; `box` (0: none) is the edit box it is about.
    void tell(const QString& message, int box);
    void copy(int k);
    void hoverField(int k);

    InfoStore m_store;
    int m_group = 1;
    // The group in the edit boxes, as they were filled.
    EditedRecord<QStringList> m_edited;
    // The group's texts as last loaded or saved (entries 1 to 21): what the
    // fields show and the edit boxes start from.
    QStringList m_shown;
    bool m_built = false;
    // Made with the boxes, templates 0 included.
    std::unique_ptr<ControlArray<InfoField>> m_lb;
    std::unique_ptr<ControlArray<LimitedLineBox>> m_text1;
    MessageNote* m_message;
    std::unique_ptr<HelpSlide> m_help;
    std::unique_ptr<Lamp> m_lamp;
};
