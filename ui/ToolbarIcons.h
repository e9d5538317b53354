#pragma once

#include <QIcon>

class QPalette;

enum TToolbarIcon
{
    ti_Recalc,
    ti_PasteToGrid,
    ti_CopyResults,
    ti_IndividualGrid,
    ti_CopyFromGrid,
    ti_TestData
};

// The toolbar's pictures, drawn for the given palette so they read on light and dark themes.
QIcon ToolbarIcon(TToolbarIcon icon, const QPalette &palette);
