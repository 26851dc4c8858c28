#pragma once

#include <QRectF>
#include <QString>
#include <vector>

#include "document/SiteFeatures.h"

class QColor;
class QFont;
class QPainter;
struct SiteScale;

// Draws the site's features over the site picture, below the cones: hazards hatched in red
// (the paddock and the spectators in blue) with their names, worker stations as numbered blue
// squares, the timing equipment as lettered marks (S start lights, F finish lights, T the
// trailer) and the timing cable as a brown dashed line with its length. Everything is drawn
// `pixel` map units to a screen pixel, so it looks the same at every zoom.
namespace FeatureDrawing {

// Draws the features that reach `visible` (map coordinates; empty: all). `known`, when given,
// holds where each is drawn at this pixel, as areas() gives it, so that a small repaint need
// not measure every label again.
void draw(QPainter& g, const SiteFeatures::Features& features, double pixel, const SiteScale& scale,
          const QRectF& visible = QRectF(), const std::vector<QRectF>* known = nullptr);

// Where each feature is drawn, labels included, in map coordinates: the hazards, the stations
// and the timing equipment in their lists' order, then the cable.
std::vector<QRectF> areas(const SiteFeatures::Features& features, double pixel,
                          const SiteScale& scale);

// Text in the font with a white halo around it, so that it reads on any site: its baseline
// starts at the point.
void drawHaloText(QPainter& g, QPointF at, const QFont& font, const QString& text,
                  const QColor& ink);

// The text beside the cable: its length in the shown unit, or in pixels without a scale.
QString cableText(const std::vector<QPointF>& cable, const SiteScale& scale);

}  // namespace FeatureDrawing
