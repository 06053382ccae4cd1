#pragma once

class QObject;
class QAccessibleInterface;

// The windows' boxes as screen readers and other accessibility clients read
// them. Every one-line box (QLineEdit) and several-line box (QPlainTextEdit)
// answers the accessible text interface itself: Qt's own answer for a
// one-line box never returns when asked for some words and sentences (the
// program would hang at a screen reader's question), and both kinds give
// ranges outside the text or empty attribute runs, which make screen readers
// drop characters. Here every question about any offset of the text is
// answered from TextBoundaries, and the attributes of the whole text as one
// run. Boxes that can be typed in stay editable for clients, through the
// same ways in as the keyboard (limits and validators apply).
namespace AccessibleTextBox {

// Makes the boxes answer this way; more calls change nothing.
void install();

// The interface for `object` when it is a box (what install() adds).
QAccessibleInterface* forObject(QObject* object);

} // namespace AccessibleTextBox
