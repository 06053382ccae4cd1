#pragma once

class QWidget;

// Fractional places for the slides: the widget sits at the rounded pixel and
// the exact value is kept for the next step.
void moveF(QWidget* control, double left, double top);
double leftF(const QWidget* control);
double topF(const QWidget* control);
