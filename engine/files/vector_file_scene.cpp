// 3D scenes ("type"="3d"): everything of the scene is in the XML.
//
//   <S ... type="3d" x y w h culling shadowing>
//     <ObjectCount camera box plane roof stairway/>   objects made per kind
//     <Camera ax ay az distance rx ry rz angle/>      the scene camera
//     <Objects> <Object .../> ... </Objects>
//   </S>
// An Object has its kind's values first (camera: ax..angle and
// defaultCamera; box x y z; roof x y z m; stairway x y z n; plane_xz x z
// stage; obj x y z with <Vertices><Vertex x y z/>...</Vertices> and
// <Mesh><Face num idx0 idx1 idx2 [idx3]/>...</Mesh>), then, for every kind
// but the camera, px py pz rx ry rz divlong divshort, and last name,
// visible, color (RRGGBB) and billboard. Numbers other than counts are in
// the general number format.
//
// Reading repairs what the scene cannot use: division and step counts are
// kept within 1..1024 and faces naming a vertex outside the list are
// dropped (the others keep their order).
#include <algorithm>

#include "engine/3d/objects3d_list.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_vector.h"
#include "engine/files/vector_file_detail.h"
#include "engine/files/vector_layer_file.h"

namespace neet::vector_file {

namespace {

// primitiveCount is indexed by kind − 1.
constexpr const char* kCountNames[5] = {"camera", "box", "plane", "roof", "stairway"};

void SetNumber(XMLElement* e, const char* name, double value) { SetText(e, name, DoubleToString(value)); }

// Counts of divisions and steps: 1..kMaxShapeDivisions.
bool ReadCount(const XMLElement* e, const char* name, int32_t& value) {
  if (!ReadInt(e, name, value)) return false;
  value = std::clamp(value, 1, kMaxShapeDivisions);
  return true;
}

void WriteCamera(XMLElement* e, const TPrimitive3DCamera& c) {
  SetNumber(e, "ax", c.ax);
  SetNumber(e, "ay", c.ay);
  SetNumber(e, "az", c.az);
  SetNumber(e, "distance", c.distance);
  SetNumber(e, "rx", c.rx);
  SetNumber(e, "ry", c.ry);
  SetNumber(e, "rz", c.rz);
  SetNumber(e, "angle", c.angle);
}

// Into c, which holds the values to keep for a missing "rz".
bool ReadCamera(const XMLElement* e, TPrimitive3DCamera& c) {
  return ReadDouble(e, "ax", c.ax) && ReadDouble(e, "ay", c.ay) && ReadDouble(e, "az", c.az) &&
         ReadDouble(e, "distance", c.distance) && ReadDouble(e, "rx", c.rx) && ReadDouble(e, "ry", c.ry) &&
         ReadDoubleIfSet(e, "rz", c.rz) && ReadDouble(e, "angle", c.angle);
}

TPrimitive3DCamera Stored(const CCamera3D& c) {
  return TPrimitive3DCamera{c.aim.x, c.aim.y, c.aim.z, c.distance, c.rotX, c.rotY, c.roll, c.viewAngle};
}

void WriteMesh(const CObject3D& o, XMLElement* e) {
  XMLElement* list = e->InsertNewChildElement("Vertices");
  for (int i = 0; i < o.vertices.Count(); ++i) {
    const CVertex3D* v = o.vertices.Vertex(i);
    XMLElement* ve = list->InsertNewChildElement("Vertex");
    SetNumber(ve, "x", v->pos.x);
    SetNumber(ve, "y", v->pos.y);
    SetNumber(ve, "z", v->pos.z);
  }
  XMLElement* mesh = e->InsertNewChildElement("Mesh");
  static const char* const kIdx[4] = {"idx0", "idx1", "idx2", "idx3"};
  for (int i = 0; i < o.faces.Count(); ++i) {
    const CFace3D* f = o.faces.Face(i);
    XMLElement* fe = mesh->InsertNewChildElement("Face");
    SetText(fe, "num", IntToString(f->num));
    for (int k = 0; k < (f->num == 4 ? 4 : 3); ++k) SetText(fe, kIdx[k], IntToString(f->idx[k]));
  }
}

void WriteObject(const CObject3D& o, XMLElement* e) {
  switch (o.kind) {
    case prim3DCamera:
      SetText(e, "type", "camera");
      WriteCamera(e, o.camera);
      SetText(e, "defaultCamera", BoolToString(o.defaultCamera));
      break;
    case prim3DBox:
      SetText(e, "type", "box");
      SetNumber(e, "x", o.boxWidth);
      SetNumber(e, "y", o.boxHeight);
      SetNumber(e, "z", o.boxDepth);
      break;
    case prim3DRoof:
      SetText(e, "type", "roof");
      SetNumber(e, "x", o.roofWidth);
      SetNumber(e, "y", o.roofHeight);
      SetNumber(e, "z", o.roofDepth);
      SetNumber(e, "m", o.roofRidge);
      break;
    case prim3DStairway:
      SetText(e, "type", "stairway");
      SetNumber(e, "x", o.stairWidth);
      SetNumber(e, "y", o.stepHeight);
      SetNumber(e, "z", o.stepDepth);
      SetText(e, "n", IntToString(o.steps));
      break;
    case prim3DPlane:
      SetText(e, "type", "plane_xz");
      SetNumber(e, "x", o.planeWidth);
      SetNumber(e, "z", o.planeDepth);
      SetText(e, "stage", BoolToString(o.stage));
      break;
    case prim3DMesh:
      SetText(e, "type", "obj");
      SetNumber(e, "x", o.meshSize[0]);
      SetNumber(e, "y", o.meshSize[1]);
      SetNumber(e, "z", o.meshSize[2]);
      WriteMesh(o, e);
      break;
    default:
      break;
  }
  if (o.kind != prim3DCamera) {
    SetNumber(e, "px", o.position.x);
    SetNumber(e, "py", o.position.y);
    SetNumber(e, "pz", o.position.z);
    SetNumber(e, "rx", o.rx);
    SetNumber(e, "ry", o.ry);
    SetNumber(e, "rz", o.rz);
    SetText(e, "divlong", IntToString(o.divlong));
    SetText(e, "divshort", IntToString(o.divshort));
  }
  SetAttributeNstring(e, "name", o.name);
  SetText(e, "visible", BoolToString(o.visible));
  SetText(e, "color", ColorText(o.color.Value()));
  SetText(e, "billboard", BoolToString(o.billboard));
}

bool ReadXYZ(const XMLElement* e, double& x, double& y, double& z) {
  return ReadDouble(e, "x", x) && ReadDouble(e, "y", y) && ReadDouble(e, "z", z);
}

bool ReadMesh(CObject3D& o, const XMLElement* e) {
  double sx = 0, sy = 0, sz = 0;
  if (!ReadXYZ(e, sx, sy, sz)) return false;
  CVertices3D vertices;
  const XMLElement* list = e->FirstChildElement("Vertices");
  for (const XMLElement* v = list ? list->FirstChildElement("Vertex") : nullptr; v; v = v->NextSiblingElement("Vertex")) {
    double x = 0, y = 0, z = 0;
    if (!ReadXYZ(v, x, y, z)) return false;
    vertices.Add(x, y, z);
  }
  CMesh3D faces;
  const XMLElement* mesh = e->FirstChildElement("Mesh");
  for (const XMLElement* f = mesh ? mesh->FirstChildElement("Face") : nullptr; f; f = f->NextSiblingElement("Face")) {
    int32_t num = 0, idx[4] = {0, 0, 0, 0};
    if (!ReadInt(f, "num", num) || !ReadInt(f, "idx0", idx[0]) || !ReadInt(f, "idx1", idx[1]) ||
        !ReadInt(f, "idx2", idx[2]))
      return false;
    if (num == 3) {
      faces.Add(idx[0], idx[1], idx[2]);
    } else if (num == 4) {
      if (!ReadInt(f, "idx3", idx[3])) return false;
      faces.Add(idx[0], idx[1], idx[2], idx[3]);
    }
  }
  // SetObj keeps only the faces whose corners name existing vertices.
  o.SetObj(&vertices, &faces, sx, sy, sz);
  return true;
}

bool ReadObject(CObject3D& o, const XMLElement* e) {
  const uint32_t color = ReadColor(e, "color", 0xFF000000u);
  o.name = AttributeNstring(e, "name");
  ReadFlagIfSet(e, "visible", o.visible);
  ReadFlagIfSet(e, "billboard", o.billboard);
  const std::string type = Attribute(e, "type");
  if (type == "camera") {
    CCamera3D camera;
    TPrimitive3DCamera c = Stored(camera);
    if (!ReadCamera(e, c)) return false;
    camera.Set(c);
    o.SetCamera(&camera);
    o.defaultCamera = ReadFlag(e, "defaultCamera");
    return true;
  }
  // The colour first, so that the shapes built below take it too.
  o.color = Bpp32(color);
  double x = 0, y = 0, z = 0;
  if (type == "box") {
    if (!ReadXYZ(e, x, y, z)) return false;
    o.SetBox(x, y, z);
  } else if (type == "roof") {
    double m = 0;
    if (!ReadXYZ(e, x, y, z) || !ReadDouble(e, "m", m)) return false;
    o.SetRoof(x, y, z, m);
  } else if (type == "stairway") {
    int32_t n = 1;
    if (!ReadXYZ(e, x, y, z) || !ReadCount(e, "n", n)) return false;
    o.SetStairway(x, y, z, n);
  } else if (type == "plane_xz") {
    if (!ReadDouble(e, "x", x) || !ReadDouble(e, "z", z)) return false;
    o.SetPlaneXZ(x, z, 1, 1);
    ReadFlagIfSet(e, "stage", o.stage);
  } else if (type == "obj") {
    if (!ReadMesh(o, e)) return false;
  }
  return ReadDouble(e, "px", o.position.x) && ReadDouble(e, "py", o.position.y) &&
         ReadDouble(e, "pz", o.position.z) && ReadDouble(e, "rx", o.rx) && ReadDouble(e, "ry", o.ry) &&
         ReadDouble(e, "rz", o.rz) && ReadCount(e, "divlong", o.divlong) && ReadCount(e, "divshort", o.divshort);
}

bool ReadObjects(CObjects3DList& list, const XMLElement* objects, bool* full) {
  for (const XMLElement* e = objects->FirstChildElement("Object"); e; e = e->NextSiblingElement("Object")) {
    // A scene without room for the rest fails as a value that does not
    // read does: opened without them, it would pass for the file.
    CObject3D* o = list.Add(nullptr);
    if (!o && full) *full = true;
    if (!o || !ReadObject(*o, e)) return false;
  }
  return true;
}

}  // namespace

void WriteSceneObject(const CMangaVector& v, XMLElement* e) {
  SetText(e, "type", "3d");
  SetText(e, "x", IntToString(v.rect.x));
  SetText(e, "y", IntToString(v.rect.y));
  SetText(e, "w", IntToString(v.rect.w));
  SetText(e, "h", IntToString(v.rect.h));
  SetText(e, "culling", BoolToString(v.scene.culling));
  SetText(e, "shadowing", BoolToString(v.scene.shadowing));
  const CObjects3DList* list = v.objects3D.get();
  XMLElement* counts = e->InsertNewChildElement("ObjectCount");
  for (int k = 0; k < 5; ++k) SetText(counts, kCountNames[k], IntToString(list ? list->primitiveCount[k] : 0));
  WriteCamera(e->InsertNewChildElement("Camera"), Stored(v.scene));
  XMLElement* objects = e->InsertNewChildElement("Objects");
  for (int i = 0; list && i < list->count(); ++i) WriteObject(*list->at(i), objects->InsertNewChildElement("Object"));
}

bool ReadSceneObject(CMangaVector& v, const XMLElement* e, bool* full) {
  v.Set3D(v.prop.name);
  int32_t x = 0, y = 0, w = 0, h = 0;
  if (!ReadTrunc(e, "x", x) || !ReadTrunc(e, "y", y) || !ReadTrunc(e, "w", w) || !ReadTrunc(e, "h", h)) return false;
  v.rect.Set(x, y, w, h);
  v.scene.culling = ReadFlag(e, "culling");
  v.scene.shadowing = ReadFlag(e, "shadowing");
  CObjects3DList& list = *v.objects3D;
  if (const XMLElement* counts = e->FirstChildElement("ObjectCount")) {
    for (int k = 0; k < 5; ++k)
      if (!ReadInt(counts, kCountNames[k], list.primitiveCount[k])) return false;
  }
  if (const XMLElement* camera = e->FirstChildElement("Camera")) {
    TPrimitive3DCamera c = Stored(v.scene);
    if (!ReadCamera(camera, c)) return false;
    v.scene.Set(c);
  }
  bool read = true;
  if (const XMLElement* objects = e->FirstChildElement("Objects")) read = ReadObjects(list, objects, full);
  list.AfterEdit();
  return read;
}

}  // namespace neet::vector_file
