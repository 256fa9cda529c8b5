/*
 * Draws the zone map pictures and answers two questions about them: where a longitude and latitude
 * falls, and whether a pixel is sea. All three go through geometry(), which pairs a base
 * projection with a smooth correction for each kind of map, so the picture and the answers agree.
 * The world map repeats every 600 pixels; shapes are therefore projected at three shifts and
 * single points are wrapped into view before the correction. Geometries and finished pictures are
 * made on first use and kept in static caches, which have no lock of their own.
 */
#include "reflists/MapPictures.h"

#include "reflists/MapGeography.h"
#include "reflists/ZoneMaps.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Each map is a plain projection of the earth (equirectangular for the
// Mediterranean, conic for the North-East Atlantic, Mercator for the world)
// followed by a gentle smooth correction that brings chosen points of each
// sea exactly under the label that names it: a sum of Gaussian bumps
// (radial basis functions) that is zero far from the labels.

namespace {

constexpr double kPi = 3.14159265358979323846;
double rad(double deg) {
    return deg * kPi / 180.0;
}

// ---- smooth correction -----------------------------------------------------

class Warp {
public:
    // Moves each base point onto its wanted point; sigma in pixels.
    void build(const std::vector<QPointF>& from, const std::vector<QPointF>& to, double sigma) {
        // Finds one weight per base point so that the bumps of all points together give exactly
        // the wanted displacement at each of them. Both vectors must have the same length, and the
        // base points must be distinct, since two equal ones would give equal rows and no single
        // solution.
        centres_ = from;
        // Set before the matrix is filled, because kernel() divides by it. Sigma 35 gives 2450:
        // the bump is about 0.61 at 35 pixels from its centre and about 0.01 at 105.
        sigma2_ = 2 * sigma * sigma;
        const size_t n = from.size();
        // Solve K w = d for both coordinates (Gaussian elimination, n small).
        std::vector<std::vector<double>> a(n, std::vector<double>(n + 2));
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j)
                a[i][j] = kernel(from[i], from[j]);
            // Columns n and n + 1 hold the x and y displacements, so one elimination solves both.
            a[i][n] = to[i].x() - from[i].x();
            a[i][n + 1] = to[i].y() - from[i].y();
        }
        for (size_t c = 0; c < n; ++c) {
            // Swapping in the row with the largest entry of the column keeps the division accurate
            // and avoids a zero pivot where another row can serve.
            size_t p = c;
            for (size_t r = c + 1; r < n; ++r)
                if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
            std::swap(a[c], a[p]);
            // The column is cleared in the rows above the pivot as well as below. The matrix ends
            // up diagonal, so no back substitution is needed and each weight is one division.
            for (size_t r = 0; r < n; ++r) {
                if (r == c || a[c][c] == 0) continue;
                const double f = a[r][c] / a[c][c];
                // Starting at c is enough, because the pivot row already has zeros in the columns
                // before it.
                for (size_t k = c; k < n + 2; ++k)
                    a[r][k] -= f * a[c][k];
            }
        }
        // A point whose pivot is zero keeps the weight zero and adds no displacement.
        weights_.assign(n, QPointF());
        for (size_t i = 0; i < n; ++i)
            if (a[i][i] != 0) weights_[i] = QPointF(a[i][n] / a[i][i], a[i][n + 1] / a[i][i]);
    }

    // Adds up the pull of all centres at p. On a base point the sum is the full displacement, and
    // far from all of them it fades to nothing. Before build() there are no centres and the point
    // comes back unchanged.
    QPointF apply(const QPointF& p) const {
        QPointF d;
        for (size_t i = 0; i < centres_.size(); ++i)
            d += weights_[i] * kernel(p, centres_[i]);
        return p + d;
    }

private:
    double kernel(const QPointF& a, const QPointF& b) const {
        const QPointF v = a - b;
        return std::exp(-(v.x() * v.x() + v.y() * v.y()) / sigma2_);
    }
    std::vector<QPointF> centres_;
    std::vector<QPointF> weights_;
    double sigma2_ = 1;
};

// ---- projections -------------------------------------------------------------

QPointF mediterraneanBase(double lon, double lat) {
    // Pixel y grows downwards, hence the minus sign on the latitude. Longitude 10, latitude 40
    // gives x 343.22 and y 194.92. A degree of latitude takes about 1.31 times the pixels of a
    // degree of longitude.
    return {178.86 + 16.436 * lon, 1055.52 - 21.515 * lat};
}

// Lambert conformal conic, central meridian 30 W, standard parallels 80 and
// 85 N (close to a polar view), scaled into the picture.
QPointF atlanticBase(double lon, double lat) {
    // The cone constant, computed once: it comes to about 0.992, so 30 degrees of longitude from
    // the central meridian turn into an angle of about 29.8 degrees.
    static const double n = [] {
        const double p1 = rad(80), p2 = rad(85);
        return std::log(std::cos(p1) / std::cos(p2)) /
               std::log(std::tan(kPi / 4 + p2 / 2) / std::tan(kPi / 4 + p1 / 2));
    }();
    static const double f = std::cos(rad(80)) * std::pow(std::tan(kPi / 4 + rad(80) / 2), n) / n;
    // The latitude stops at 89.9 because the tangent grows without limit towards the pole. The
    // distance rho shrinks to the north, which puts the pole close to (142.72, -4.01), just above
    // the picture.
    const double rho = f / std::pow(std::tan(kPi / 4 + rad(std::min(lat, 89.9)) / 2), n);
    const double theta = n * rad(lon + 30.0);
    return {650.52 * rho * std::sin(theta) + 142.72, 650.52 * rho * std::cos(theta) - 4.01};
}

// Mercator, 360 degrees across the 600 pixels from 38 E, the equator at 202.
QPointF worldBase(double lon, double lat) {
    const double k = 600.0 / 360.0;
    // The latitude is held within 85 degrees either way, as Mercator's y runs to infinity at the
    // poles.
    const double y = std::log(std::tan(kPi / 4 + rad(std::clamp(lat, -85.0, 85.0)) / 2));
    // The x may fall outside the picture: longitude -22 gives -100. Callers wrap it, here to 500,
    // or draw shifted copies.
    return {(lon - 38.0) * k, 202.0 - 600.0 / (2 * kPi) * y};
}

struct MapGeometry {
    std::function<QPointF(double, double)> base;
    Warp warp;
    QPointF project(double lon, double lat) const { return warp.apply(base(lon, lat)); }
};

// The label centre (picture pixels) of a hot spot.
QPointF labelCentre(ZoneMapKind kind, int index) {
    // Hot spot measures are divided by 15 to get picture pixels: left 1500 and width 300 give a
    // centre x of 110. An unknown index gives (0, 0), which would drag an anchor to the picture's
    // corner, so the anchors must use indexes that exist for the kind.
    const MapHotSpot* h = FindZoneMapHotSpot(kind, index);
    if (!h) return {};
    return {(h->left + h->width / 2.0) / 15.0, (h->top + h->height / 2.0) / 15.0};
}

struct Anchor {
    int index;       // hot spot whose label centre the point must reach
    double lon, lat; // a point of the sea (or land mass) the label names
};

const MapGeometry& geometry(ZoneMapKind kind) {
    // The returned reference stays valid when other kinds are added later, because std::map does
    // not move its elements.
    static std::map<int, MapGeometry> cache;
    auto it = cache.find(int(kind));
    if (it != cache.end()) return it->second;

    MapGeometry g;
    std::vector<Anchor> anchors;
    std::vector<std::pair<QPointF, QPointF>>
        fixed; // (lon, lat) kept where the projection puts them
    double sigma = 60;
    switch (kind) {
    case ZoneMapKind::Mediterranean:
        g.base = mediterraneanBase;
        // Anchor 0 shows how the pairs work: longitude 1.6, latitude 38.6 projects to about
        // (205.2, 225.0), and the correction moves that point to the centre of hot spot 0's label.
        anchors = {{0, 1.6, 38.6},  {1, 4.4, 42.5},  {2, 10.8, 39.8}, {3, 13.8, 44.0},
                   {4, 16.0, 35.3}, {5, 24.6, 36.9}, {6, 30.8, 34.0}, {7, 28.0, 40.72},
                   {8, 34.0, 43.2}, {9, 36.0, 45.9}};
        // These points are held still, so that the pull of the labels does not distort the outer
        // parts of the map.
        fixed = {{{-11, 30}, {}}, {{-11, 48}, {}},  {{42, 30}, {}}, {{42, 48}, {}}, {{15, 28}, {}},
                 {{5, 48.5}, {}}, {{22, 48.5}, {}}, {{-5, 38}, {}}, {{-8, 43}, {}}, {{25, 29}, {}}};
        sigma = 35;
        break;
    case ZoneMapKind::NorthEastAtlantic:
        g.base = atlanticBase;
        anchors = {{0, 31, 74.6},    {1, -9, 72},      {2, 11.5, 57.0},  {3, 1.5, 55.3},
                   {4, -18, 61.5},   {5, -14, 57},     {6, -12, 50.5},   {7, -10, 44.5},
                   {8, -12.5, 39.5}, {9, -28.1, 42.5}, {10, 19.0, 58.5}, {11, -33.2, 51.3},
                   {12, 2.0, 39.5},  {13, -28, 66.8}};
        fixed = {{{-42, 36}, {}}, {{-60, 62}, {}}, {{-5, 33}, {}},
                 {{40, 64}, {}},  {{60, 72}, {}},  {{-60, 80}, {}}};
        sigma = 70;
        break;
    case ZoneMapKind::World:
        g.base = worldBase;
        anchors = {{5, 12, 50}, {37, 5, 38.5}, {1, 14, 9}, {7, 4, -71}, {8, 130, -71}};
        // Keep the other labels over the seas the projection already puts them on.
        for (int i : {21, 31, 34, 41, 47, 227, 3, 2, 0, 18, 48})
            fixed.push_back({{}, labelCentre(kind, i)});
        sigma = 22;
        break;
    }

    std::vector<QPointF> from, to;
    for (const Anchor& a : anchors) {
        QPointF p = g.base(a.lon, a.lat);
        if (kind == ZoneMapKind::World)
            p.setX(std::fmod(p.x() + 1200.0, 600.0)); // the copy on show
        from.push_back(p);
        to.push_back(labelCentre(kind, a.index));
    }
    for (const auto& f : fixed) {
        // A null second point means that the first is in degrees and still has to be projected;
        // otherwise the second is already a pixel position.
        const QPointF p = f.second.isNull() ? g.base(f.first.x(), f.first.y()) : f.second;
        from.push_back(p);
        to.push_back(p);
    }
    g.warp.build(from, to, sigma);
    return cache.emplace(int(kind), g).first->second;
}

// ---- drawing -------------------------------------------------------------------

const QColor kSea(166, 204, 232);
const QColor kSeaDeep(150, 192, 226);
const QColor kLand(240, 228, 196);
const QColor kCoast(128, 110, 80);
const QColor kBoundary(30, 60, 130);
const QColor kGrid(255, 255, 255, 90);
const QColor kSeaName(20, 50, 110);

// A polyline or polygon in degrees, densified so that long straight runs
// follow the projection's curves.
QPolygonF projectPath(const MapGeometry& g, const QPolygonF& degrees, bool closed,
                      double shiftX = 0) {
    QPolygonF out;
    const int n = int(degrees.size());
    // A closed shape has one more edge, from its last point back to the first. An empty list makes
    // the loop run zero times either way.
    const int last = closed ? n : n - 1;
    for (int i = 0; i < last; ++i) {
        const QPointF a = degrees[i];
        const QPointF b = degrees[(i + 1) % n];
        const double span = std::max(std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y()));
        // One step per degree of the longer difference: from (-42, 36) to (-9, 36) there are 33.
        // Two equal points still give one step, so the division below is never by zero.
        const int steps = std::max(1, int(std::ceil(span / 1.0)));
        // Each edge leaves out its end point, which the next edge adds as its start, so corners
        // are not doubled.
        for (int s = 0; s < steps; ++s) {
            const QPointF p = a + (b - a) * (double(s) / steps);
            // The shift is in pixels and comes before the correction. The bumps sit at positions
            // in the visible picture, so the copy that lands there is corrected in the right
            // place.
            out.append(g.warp.apply(g.base(p.x(), p.y()) + QPointF(shiftX, 0)));
        }
    }
    // An open line has no following edge to supply its last point, so it is added here.
    if (!closed && n > 0)
        out.append(
            g.warp.apply(g.base(degrees.last().x(), degrees.last().y()) + QPointF(shiftX, 0)));
    return out;
}

void drawShapes(QPainter& p, const MapGeometry& g, const QList<QPolygonF>& shapes,
                const QColor& fill, const QList<double>& shifts) {
    p.setPen(QPen(kCoast, 0.8));
    p.setBrush(fill);
    // Each shape is drawn once per shift, and what falls outside the picture is clipped. On the
    // world map a point at longitude 10 lies at x -46.7, and its copy at +600 shows at 553.3.
    for (const QPolygonF& s : shapes)
        for (double dx : shifts)
            p.drawPolygon(projectPath(g, s, true, dx), Qt::WindingFill);
}

void drawLines(QPainter& p, const MapGeometry& g, const QList<QPolygonF>& lines, const QPen& pen,
               const QList<double>& shifts) {
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const QPolygonF& l : lines)
        for (double dx : shifts)
            p.drawPolyline(projectPath(g, l, false, dx));
}

QPolygonF line(std::initializer_list<QPointF> pts) {
    return QPolygonF(QList<QPointF>(pts));
}

// Graticule every `step` degrees within the box.
QList<QPolygonF> graticule(double lon0, double lon1, double lat0, double lat1, double step) {
    QList<QPolygonF> out;
    // Starts on the first multiple of the step inside the box: a lowest latitude of 25 with step
    // 10 starts at 30. Lines have only two points here, since projectPath adds those in between.
    for (double lon = std::ceil(lon0 / step) * step; lon <= lon1; lon += step)
        out.append(line({{lon, lat0}, {lon, lat1}}));
    for (double lat = std::ceil(lat0 / step) * step; lat <= lat1; lat += step)
        out.append(line({{lon0, lat}, {lon1, lat}}));
    return out;
}

// Boundaries of the sub-areas of FAO area 27 (approximate, as on the
// usual charts).
QList<QPolygonF> atlanticBoundaries() {
    return {
        line({{-42, 36}, {-9.0, 36}}),                               // southern limit of area 27
        line({{-42, 36}, {-42, 59}, {-44, 59}, {-44, 60.5}}),        // western limit
        line({{-42, 48}, {-18, 48}}),                                // X / XII
        line({{-18, 36}, {-18, 60}}),                                // X, XII / IX..VI
        line({{-18, 43}, {-9.2, 43}}),                               // IX / VIII
        line({{-18, 48}, {-4.8, 48}}),                               // VIII / VII
        line({{-18, 54.5}, {-8.2, 54.5}}),                           // VII / VI
        line({{-42, 59}, {-27, 59}, {-27, 68}}),                     // XII / XIV, V
        line({{-27, 60}, {-18, 60}, {-4, 60}}),                      // XII, VI / V, IV
        line({{-4, 58.6}, {-4, 62}, {5.0, 62}}),                     // VI / IV, IV / II
        line({{-27, 68}, {-11, 68}, {-11, 63}, {-4, 63}, {-4, 62}}), // V / II
        line({{-11, 68}, {-11, 73.5}, {30, 73.5}}),                  // XIV / II, IIa / IIb
        line({{26, 71.1}, {26, 73.5}}),                              // II / I
        line({{30, 73.5}, {30, 81}}),                                // IIb / I
        line({{8.6, 57.1}, {7.05, 57.98}}),                          // IV / III
    };
}

// Boundaries of the FAO major fishing areas (approximate).
QList<QPolygonF> worldBoundaries() {
    // Longitudes run on past 180 so that a line across the date line stays one run instead of
    // turning back over the map. Here 292.7 stands for 67.3 W, and the line from 150 to 292.7
    // covers x 186.7 to 424.5.
    return {
        line({{-42, 36}, {-42, 59}, {-44, 59}, {-44, 60.5}}),         // 21 / 27
        line({{-75.5, 35}, {-42, 35}, {-42, 36}, {-6, 36}}),          // 21, 27 / 31, 34
        line({{-40, 36}, {-40, 5}, {-30, 5}, {-30, -6}, {12.3, -6}}), // 31 / 34, 34 / 41, 47
        line({{-51.5, 5}, {-40, 5}}),                                 // 31 / 41
        line({{-20, -6}, {-20, -50}}),                                // 41 / 47
        line({{-50, -50}, {30, -50}}),                                // 41, 47 / 48
        line({{-50, -50}, {-50, -60}, {-67.3, -60}}),                 // 41 / 48
        line({{-67.3, -55.8}, {-67.3, -60}}),                         // 41, 48 / 87, 88
        line({{30, -31}, {30, -72}}),                                 // 47, 48 / 51, 58
        line({{30, -45}, {80, -45}}),                                 // 51 / 58
        line({{80, 15}, {80, -45}}),                                  // 51 / 57
        line({{80, -55}, {150, -55}}),                                // 57 / 58
        line({{150, -43}, {150, -72}}),                               // 57, 58 / 81, 88
        line({{150, -60}, {292.7, -60}}),                             // 81, 87 / 88
        line({{153.5, -25}, {240, -25}}),                             // 71, 77 / 81
        line({{240, -5}, {240, -60}}),                                // 81 / 87
        line({{240, -5}, {278.8, -5}}),                               // 77 / 87
        line({{185, 52}, {185, -25}}),                                // 61, 71 / 67, 77
        line({{106.5, 20}, {185, 20}}),                               // 61 / 71
        line({{185, 40}, {235.8, 40}}),                               // 67 / 77
    };
}

struct SeaName {
    double lon, lat;
    const char* text;
};

void drawLabelSurroundings(QPainter& p, ZoneMapKind kind) {
    // A light patch under each label keeps its caption readable over the
    // coast lines, and the sea's name stands just below it.
    QFont nameFont(QStringLiteral("Liberation Sans"));
    nameFont.setPixelSize(kind == ZoneMapKind::Mediterranean ? 11 : 10);
    nameFont.setItalic(true);
    const QFontMetricsF fm(nameFont);
    for (const MapHotSpot& h : ZoneMapHotSpots(kind)) {
        const QRectF box(h.left / 15.0, h.top / 15.0, h.width / 15.0, h.height / 15.0);
        QFont f(QStringLiteral("Liberation Sans"));
        f.setBold(true);
        // Hot spots without a font size of their own are measured at 8.25 points.
        f.setPointSizeF(h.fontSize > 0 ? h.fontSize : 8.25);
        const QFontMetricsF lm(f);
        const double w = lm.horizontalAdvance(h.caption) + 8;
        const double hgt = lm.height() + 2;
        // The patch follows the measured caption, not the hot spot's rectangle, and shares its
        // centre. Only the patch and the sea name are drawn here, not the caption.
        const QRectF patch(box.center().x() - w / 2, box.center().y() - hgt / 2, w, hgt);
        p.setPen(Qt::NoPen);
        // Pure yellow has a grey value of 215 and gets the dark patch, while a strong blue such as
        // (0, 0, 200) has 31 and gets the light one.
        const bool paleCaption = qGray(h.colour.rgb()) > 170; // pale yellow wants a dark patch
        p.setBrush(paleCaption ? QColor(70, 60, 40, 170) : QColor(255, 255, 255, 130));
        p.drawRoundedRect(patch, 5, 5);
        if (!h.seaName.isEmpty()) {
            p.setFont(nameFont);
            p.setPen(kSeaName);
            const double tw = fm.horizontalAdvance(h.seaName);
            // Keeps the name 2 pixels inside both edges: a name 100 wide centred at 30 would start
            // at -20 and starts at 2 instead. The name must be at least 4 pixels narrower than the
            // picture, since std::clamp needs its lower limit not to exceed the upper.
            const double x =
                std::clamp(box.center().x() - tw / 2, 2.0, p.device()->width() - tw - 2);
            // drawText takes the baseline, so the ascent is added to put the top of the name at
            // the lower edge of the patch.
            const QPointF at(x, patch.bottom() + fm.ascent());
            p.drawText(at, h.seaName);
        }
    }
}

// The order of painting decides what is seen: sea colour, grid, area boundaries, land over them,
// inland water over the land, then the label patches and sea names, and the frame last. Water
// painted before land would be covered by it.
QPixmap draw(ZoneMapKind kind) {
    const QSize size = ZoneMapPictureSize(kind);
    const MapGeometry& g = geometry(kind);
    QPixmap pix(size);
    pix.fill(kSea);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);

    QList<double> shifts = {0};
    // Copies one full turn to the left and right fill the parts of the picture that the unshifted
    // map leaves open.
    if (kind == ZoneMapKind::World) shifts = {-600, 0, 600};

    // Graticule under the land.
    QPen gridPen(kGrid, 0.6);
    switch (kind) {
    case ZoneMapKind::Mediterranean:
        drawLines(p, g, graticule(-15, 45, 25, 50, 5), gridPen, shifts);
        break;
    case ZoneMapKind::NorthEastAtlantic:
        drawLines(p, g, graticule(-70, 80, 25, 85, 10), gridPen, shifts);
        break;
    case ZoneMapKind::World:
        drawLines(p, g, graticule(-180, 180, -80, 80, 30), gridPen, shifts);
        break;
    }

    QPen boundaryPen(kBoundary, 1.0, Qt::DashLine);
    if (kind == ZoneMapKind::World) {
        drawLines(p, g, worldBoundaries(), boundaryPen, shifts);
        drawShapes(p, g, WorldLand(), kLand, shifts);
        drawShapes(p, g, WorldWater(), kSea, shifts);
        // The ocean names, large and faint.
        QFont f(QStringLiteral("Liberation Serif"));
        f.setItalic(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(QColor(40, 80, 140, 170));
        const SeaName oceans[] = {{-155, 24, "Oceano Pacifico"},
                                  {-30, 46, "Oceano"},
                                  {-30, 40, "Atlantico"},
                                  {86, -8, "Oceano Indiano"},
                                  {-150, -56, "Oceano Meridionale"}};
        for (const SeaName& s : oceans) {
            // Uses the public position function, so the name follows the same wrapping and
            // correction as the coasts. The point is the middle of the text's baseline.
            const QPointF at = ZoneMapPosition(kind, s.lon, s.lat);
            p.drawText(
                QPointF(at.x() - QFontMetricsF(f).horizontalAdvance(QString::fromUtf8(s.text)) / 2,
                        at.y()),
                QString::fromUtf8(s.text));
        }
    } else {
        if (kind == ZoneMapKind::NorthEastAtlantic)
            drawLines(p, g, atlanticBoundaries(), boundaryPen, shifts);
        drawShapes(p, g, EuropeLand(), kLand, shifts);
        drawShapes(p, g, EuropeWater(), kSea, shifts);
    }
    drawLabelSurroundings(p, kind);

    // A thin frame.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset centres the one-pixel pen on the outermost pixels, so the frame is not
    // cut off at the edge.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    // Painting must be finished before the pixmap is handed out.
    p.end();
    return pix;
}

} // namespace

// The sizes belong to the projection constants. The world's width of 600 is also the period used
// in worldBase, in the wrapping and in the shifts, so they have to change together.
QSize ZoneMapPictureSize(ZoneMapKind kind) {
    switch (kind) {
    case ZoneMapKind::Mediterranean:
        return {874, 455};
    case ZoneMapKind::NorthEastAtlantic:
        return {453, 672};
    case ZoneMapKind::World:
        break;
    }
    return {600, 368};
}

QPixmap ZoneMapPicture(ZoneMapKind kind) {
    // Each picture is drawn on the first request only. Returning it by value is cheap, because
    // QPixmap shares its data between copies. QPixmap needs a running GUI application, so the
    // first call has to come after that is created.
    static QHash<int, QPixmap> cache;
    auto it = cache.find(int(kind));
    if (it != cache.end()) return *it;
    return *cache.insert(int(kind), draw(kind));
}

QPointF ZoneMapPosition(ZoneMapKind kind, double longitude, double latitude) {
    const MapGeometry& g = geometry(kind);
    QPointF p = g.base(longitude, latitude);
    // Wrapped before the correction, whose centres are in the visible copy. Longitude 128 stays at
    // x 150, while longitude 4 goes from -56.67 to 543.33.
    if (kind == ZoneMapKind::World) p.setX(std::fmod(p.x() + 1200.0, 600.0));
    return g.warp.apply(p);
}

// Water is tested before land, matching the picture, where inland water lies on top: a pixel in
// the Black Sea would otherwise count as the land around it. A pixel in neither is open sea. The
// polygons are projected anew on each call, so it costs far more than a lookup.
bool ZoneMapIsSea(ZoneMapKind kind, const QPointF& pixel) {
    const MapGeometry& g = geometry(kind);
    const bool world = kind == ZoneMapKind::World;
    const QList<QPolygonF>& land = world ? WorldLand() : EuropeLand();
    const QList<QPolygonF>& water = world ? WorldWater() : EuropeWater();
    const QList<double> shifts = world ? QList<double>{-600, 0, 600} : QList<double>{0};
    for (const QPolygonF& w : water)
        for (double dx : shifts)
            if (projectPath(g, w, true, dx).containsPoint(pixel, Qt::WindingFill)) return true;
    for (const QPolygonF& l : land)
        for (double dx : shifts)
            if (projectPath(g, l, true, dx).containsPoint(pixel, Qt::WindingFill)) return false;
    return true;
}
