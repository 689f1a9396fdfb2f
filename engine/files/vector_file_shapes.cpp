// Rectangles, ellipses and frame rectangles ("x", "y", "w", "h"), polygons,
// frames and lines (vertex list "p"), and strokes (points with pressure).
//
// Written, after the common attributes:
//   rect     type x y w h [round="true" roundRate(general)]
//   ellipse  type x y w h
//   frect    type r x y w h
//   poly     type [round="true" roundRate(general)] oddEven p
//   frame    type r p
//   line     type r p
//   stroke   r [m when not 0] [a when alpha is not 255] p      (no "type")
// Rounding is read for rect, ellipse and frect alike but written only for
// rect and poly; a line's rounding is always off when read. A frame
// rectangle turns a negative size positive by moving its corner; a
// rectangle or ellipse keeps it.
#include "engine/base/number_strings.h"
#include "engine/document/manga_vector.h"
#include "engine/files/vector_file_detail.h"
#include "engine/files/vector_layer_file.h"

namespace neet::vector_file {

namespace {

void WriteRect(const CMangaVector& v, XMLElement* e) {
  SetText(e, "x", ToString(v.rect.x));
  SetText(e, "y", ToString(v.rect.y));
  SetText(e, "w", ToString(v.rect.w));
  SetText(e, "h", ToString(v.rect.h));
}

void WriteRound(const CMangaVector& v, XMLElement* e) {
  if (!v.prop.round) return;
  SetText(e, "round", "true");
  SetText(e, "roundRate", DoubleToString(v.prop.roundRate));
}

bool ReadVertices(const XMLElement* e, std::vector<CVector2<double>>& points) {
  std::vector<double> values;
  if (!DecodeNumberList(e->Attribute("p"), 2, values, kMaxObjectPoints)) return false;
  points.clear();
  points.reserve(values.size() / 2);
  for (size_t i = 0; i + 1 < values.size(); i += 2) points.push_back(CVector2<double>(values[i], values[i + 1]));
  return true;
}

bool ReadStrokePoints(const XMLElement* e, std::vector<CStrokePoint>& points) {
  std::vector<double> values;
  if (!DecodeNumberList(e->Attribute("p"), 3, values, kMaxObjectPoints)) return false;
  points.clear();
  points.reserve(values.size() / 3);
  for (size_t i = 0; i + 2 < values.size(); i += 3) points.push_back(CStrokePoint{values[i], values[i + 1], values[i + 2]});
  return true;
}

bool ReadRectKind(CMangaVector& v, const XMLElement* e, const std::string& type) {
  double x = 0, y = 0, w = 0, h = 0;
  if (!ReadDouble(e, "x", x) || !ReadDouble(e, "y", y) || !ReadDouble(e, "w", w) || !ReadDouble(e, "h", h))
    return false;
  if (type == "rect") {
    v.SetRect(x, y, w, h);
  } else if (type == "ellipse") {
    v.SetEllipse(x, y, w, h);
  } else {
    double r = 0;
    if (!ReadDouble(e, "r", r)) return false;
    v.SetFrameRect(x, y, w, h, r);
  }
  ReadFlagIfSet(e, "round", v.prop.round);
  return ReadDoubleIfSet(e, "roundRate", v.prop.roundRate);
}

}  // namespace

void WriteShape(const CMangaVector& v, XMLElement* e) {
  switch (v.prop.type) {
    case vectorTypeRect:
      SetText(e, "type", "rect");
      WriteRect(v, e);
      WriteRound(v, e);
      break;
    case vectorTypeEllipse:
      SetText(e, "type", "ellipse");
      WriteRect(v, e);
      break;
    case vectorTypeFrameRect:
      SetText(e, "type", "frect");
      SetText(e, "r", ToString(v.prop.lineWidth));
      WriteRect(v, e);
      break;
    case vectorTypePolygon:
      SetText(e, "type", "poly");
      WriteRound(v, e);
      SetText(e, "oddEven", BoolToString(v.prop.oddEven));
      SetText(e, "p", EncodePoints(v.points));
      break;
    case vectorTypeFrame:
    case vectorTypeLine:
      SetText(e, "type", v.prop.type == vectorTypeFrame ? "frame" : "line");
      SetText(e, "r", ToString(v.prop.lineWidth));
      SetText(e, "p", EncodePoints(v.points));
      break;
    case vectorTypeStroke:
      SetText(e, "r", ToString(v.prop.lineWidth));
      if (v.prop.minWidth != 0) SetText(e, "m", ToString(v.prop.minWidth));
      if (v.prop.alpha != 255) SetText(e, "a", ToString(v.prop.alpha));
      SetText(e, "p", EncodePoints(v.strokePoints));
      break;
    default:
      break;
  }
}

bool ReadShape(CMangaVector& v, const XMLElement* e, const std::string& type) {
  if (type == "rect" || type == "ellipse" || type == "frect") return ReadRectKind(v, e, type);
  if (type == "poly") {
    std::vector<CVector2<double>> points;
    if (!ReadVertices(e, points)) return false;
    v.SetPolygon(points, false, 1.0);
    ReadFlagIfSet(e, "round", v.prop.round);
    if (!ReadDoubleIfSet(e, "roundRate", v.prop.roundRate)) return false;
    ReadFlagIfSet(e, "oddEven", v.prop.oddEven);
    return true;
  }
  if (type == "frame" || type == "line") {
    std::vector<CVector2<double>> points;
    double r = 0;
    if (!ReadVertices(e, points) || !ReadDouble(e, "r", r)) return false;
    if (type == "frame")
      v.SetFrame(points, r);
    else
      v.SetLine(points, false, v.prop.roundRate, r);
    return true;
  }
  // No type: a stroke. "a" repeats the opacity and is not used.
  double r = 0, m = 0, a = 0;
  std::vector<CStrokePoint> points;
  if (!ReadDouble(e, "r", r) || !ReadDouble(e, "m", m) || !ReadDouble(e, "a", a) || !ReadStrokePoints(e, points))
    return false;
  v.SetStroke(points, r, m, true);
  return true;
}

}  // namespace neet::vector_file
