#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The house colours of the information window.
inline constexpr QColor BrandBlue{37, 58, 118};
inline constexpr QColor BrandBlueHover{49, 77, 157};

// The full-window pictures, 490 x 368 logical pixels, drawn for the given device pixel ratio.
QPixmap GeneralAboutArtwork(qreal devicePixelRatio);
QPixmap NeutralBackgroundArtwork(qreal devicePixelRatio);

// The small cross on the close button.
QIcon CloseCrossIcon();
