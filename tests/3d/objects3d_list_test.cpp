/*
 * Checks how a scene's object list and its objects keep their bookkeeping through adding,
 * deleting, duplicating and copying. Objects live in the list and are reached by index, so the
 * checks follow how the current index, the selection flags and the default camera move when an
 * index shifts. The order of calls matters: most edits act on the active object, so SelectOnly
 * comes before DeleteActive and Duplicate. Two tests work on single objects, checking standing on
 * a height and the limits on division counts.
 */
#include "engine/3d/objects3d_list.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/camera3d.h"
#include "engine/3d/object3d.h"
#include "engine/base/geometry.h"

namespace neet {
namespace {


// Lowest y of the object's corners in the world.
double LowestY(const CObject3D& o) {
  // The object's y is added by hand after the transform, so the matrix is taken to turn the
  // corners about the model's origin without moving them.
  C44Matrix pose;
  o.PoseMatrix(&pose);
  // An object without vertices returns this start value, so a check against a real height fails
  // instead of passing by chance.
  double low = 1e300;
  for (int i = 0; i < o.vertices.Count(); ++i) {
    CVector3 p;
    pose.Transform(&o.vertices.Vertex(i)->pos, &p);
    low = std::min(low, p.y + o.position.y);
  }
  return low;
}

// Counts the flags themselves, because current() alone would not reveal an earlier object left
// selected.
int SelectedCount(const CObjects3DList& list) {
  int n = 0;
  for (int i = 0; i < list.count(); ++i) n += list.selected(i);
  return n;
}

CObject3D* AddCamera(CObjects3DList& list, bool isDefault) {
  CObject3D* o = list.Add(nullptr);
  CCamera3D cam;
  o->SetCamera(&cam);
  // Must follow SetCamera, which clears the default flag.
  o->defaultCamera = isDefault;
  return o;
}

TEST(Objects3DList, AddedShapesStandOnTheGroundAsTheOnlySelection) {
  CObjects3DList list;
  CObject3D* box = SceneAddBox(list, Bpp32(0x10203040));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(list.count(), 1);
  EXPECT_EQ(list.current(), 0);
  EXPECT_TRUE(list.selected(0));
  EXPECT_EQ(box->kind, prim3DBox);
  EXPECT_EQ(box->position.y, 0.0);
  // The alpha given, 0x10, is replaced by 0xff while the colour bytes stay; the vertices carry the
  // same opaque colour.
  EXPECT_EQ(box->color, Bpp32(0xff203040));
  EXPECT_EQ(box->vertices.Vertex(0)->color, Bpp32(0xff203040));

  CObject3D* plane = SceneAddPlane(list, CObject3D::ColorDefault());
  EXPECT_EQ(plane->position.y, 0.0);
  EXPECT_FALSE(plane->IsStage());
  EXPECT_EQ(list.StageIndex(), -1);
  CObject3D* stair = SceneAddStairway(list, CObject3D::ColorDefault());
  // Step height and depth: the top tread of 5 steps of 20 lies at 100.
  double b[6];
  stair->vertices.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  EXPECT_EQ(b[3], 100.0);
  EXPECT_EQ(b[5], 100.0);
  SceneAddRoof(list, CObject3D::ColorDefault());
  // Box, plane, stairway and roof take indices 0 to 3, and each addition moved the selection to
  // itself.
  EXPECT_EQ(list.current(), 3);
  EXPECT_EQ(SelectedCount(list), 1);
  EXPECT_EQ(list.ObjectNum(prim3DRoof), 1);
  EXPECT_EQ(list.ObjectNum(prim3DCamera), 0);
}

TEST(Objects3DList, SetBottomStandsTheLowestCornerOnTheHeight) {
  CObject3D box;
  box.SetBox(100, 100, 100);
  // The unturned box spans y 0 to 100 and z -50 to 50. Turned 45 degrees about x, one bottom edge
  // sinks by 50 * sqrt(0.5), about 35.36, so the object has to rise by that much.
  box.rx = kPi / 4;
  box.SetBottom(0);
  EXPECT_NEAR(LowestY(box), 0.0, 1e-9);
  EXPECT_NEAR(box.position.y, 50 * std::sqrt(0.5), 1e-9);  // not the centre
  // The height is absolute: a second call starts from the already raised position and still ends
  // at -7.
  box.SetBottom(-7);
  EXPECT_NEAR(LowestY(box), -7.0, 1e-9);
  // No faces: the height stays (an empty model is not dropped far below).
  CObject3D empty;
  empty.position.y = 12;
  empty.SetBottom(0);
  EXPECT_EQ(empty.position.y, 12.0);
}

TEST(Objects3DList, DeletingTheDefaultCameraHandsOver) {
  CObjects3DList list;
  SceneAddBox(list, CObject3D::ColorDefault());
  AddCamera(list, true);
  SceneAddBox(list, CObject3D::ColorDefault());
  AddCamera(list, false);
  EXPECT_EQ(list.DefaultCameraIndex(), 1);
  list.SelectOnly(1);
  // The list was box, default camera, box, camera. Removing index 1 shifts the last camera from 3
  // to 2, and it becomes the default.
  list.DeleteActive();
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(list.DefaultCameraIndex(), 2);
  EXPECT_EQ(SelectedCount(list), 1);
  list.SelectOnly(2);
  list.DeleteActive();
  EXPECT_EQ(list.DefaultCameraIndex(), -1);
  // Deleting an object that is not the default camera leaves the default.
  AddCamera(list, false);
  list.SetDefaultCamera(2);
  list.SelectOnly(0);
  // Removing the box at 0 shifts the default camera from 2 to 1, so the default follows the object
  // and not the index.
  list.DeleteActive();
  EXPECT_EQ(list.DefaultCameraIndex(), 1);
  // A camera active after an edit gives way to object 0.
  list.SelectOnly(1);
  list.AfterEdit();
  EXPECT_EQ(list.current(), 0);
  EXPECT_TRUE(list.selected(0));
  EXPECT_FALSE(list.selected(1));
}

TEST(Objects3DList, DuplicateInsertsACopyAfterTheActiveObject) {
  CObjects3DList list;
  int index = -1;
  CObject3D* first = list.Duplicate(&index);  // empty list: a default object at 0
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->kind, prim3DNone);
  // The index reads -1 although an object was added, so the returned pointer tells success here.
  EXPECT_EQ(index, -1);
  list.Clear();
  SceneAddBox(list, CObject3D::ColorDefault());
  SceneAddRoof(list, CObject3D::ColorDefault())->name = L"roof";
  SceneAddPlane(list, CObject3D::ColorDefault());
  list.SelectOnly(1);
  // Box, roof, plane becomes box, roof, copy, plane: the plane moves from 2 to 3 and the copy
  // becomes the only selection.
  CObject3D* copy = list.Duplicate(&index);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(list.at(2), copy);
  EXPECT_EQ(copy->kind, prim3DRoof);
  EXPECT_EQ(copy->name, L"roof");
  EXPECT_EQ(copy->faces.Count(), 5);
  EXPECT_EQ(list.at(3)->kind, prim3DPlane);
  EXPECT_EQ(list.current(), 2);
  EXPECT_EQ(SelectedCount(list), 1);
}

TEST(Objects3DList, FullListRefusesEveryAddition) {
  CObjects3DList list;
  for (int i = 0; i < CObjects3DList::kMaxObjects; ++i) ASSERT_NE(list.Add(nullptr), nullptr);
  int index = -1;
  EXPECT_EQ(list.Add(&index), nullptr);
  // Duplicating needs a free place like any addition; a refusal leaves the index at -1 and the
  // count unchanged.
  EXPECT_EQ(list.Duplicate(&index), nullptr);
  EXPECT_EQ(SceneAddBox(list, CObject3D::ColorDefault()), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(list.count(), CObjects3DList::kMaxObjects);
}

TEST(Objects3DList, ImportedMeshKeepsOnlyUsableFacesAndCopies) {
  CVertices3D v;
  v.Add(0, 0, 0);
  v.Add(10, 0, 0);
  v.Add(10, 5, 0);  // flat in z
  CMesh3D m;
  m.Add(0, 1, 2);
  m.Add(0, 1, 3);      // names a missing vertex
  m.Add(-1, 0, 1, 2);  // negative
  // A corner count of 7 makes this face unusable too, so one of the four faces survives.
  m.Add()->num = 7;
  CObjects3DList list;
  list.primitiveCount[6] = 4;
  CObject3D* mesh = list.Add(nullptr);
  // Each factor is the wanted size over the model's extent: 100 / 10 = 10 in x and 100 / 5 = 20 in
  // y.
  mesh->SetObj(&v, &m, 100, 100, 100);
  EXPECT_EQ(mesh->kind, prim3DMesh);
  ASSERT_EQ(mesh->faces.Count(), 1);
  EXPECT_EQ(mesh->meshScale[0], 10.0);
  EXPECT_EQ(mesh->meshScale[1], 20.0);
  EXPECT_EQ(mesh->meshScale[2], 1.0);  // zero extent: no infinite factor
  // The sizes alone rescale the mesh already held: 50 / 10 = 5.
  mesh->SetObj(50, 50, 50);
  EXPECT_EQ(mesh->meshScale[0], 5.0);
  SceneAddBox(list, CObject3D::ColorDefault());
  // Selects the first object, since the box just added is current; the copy can then show that it
  // took over the current index.
  list.SelectOnly(0);

  CObjects3DList copy;
  copy.Copy(&list);
  ASSERT_EQ(copy.count(), 2);
  EXPECT_EQ(copy.current(), 0);
  EXPECT_EQ(copy.primitiveCount[6], 4);
  const CObject3D* c = copy.at(0);
  EXPECT_EQ(c->vertices.Count(), 3);
  EXPECT_EQ(c->faces.Count(), 1);
  EXPECT_EQ(c->meshScale[0], 5.0);
  EXPECT_EQ(copy.at(1)->faces.Count(), 6);
  // Copying from null empties the list.
  copy.Copy(nullptr);
  EXPECT_EQ(copy.count(), 0);

  // An empty model still loads with zero bounds.
  CVertices3D none;
  CObject3D emptyMesh;
  // The face 0, 1, 2 that was usable above is dropped here, because there are no vertices for it
  // to name.
  emptyMesh.SetObj(&none, &m, 1, 1, 1);
  EXPECT_EQ(emptyMesh.faces.Count(), 0);
  EXPECT_EQ(emptyMesh.meshBound[1], 0.0);
  EXPECT_EQ(emptyMesh.meshScale[0], 1.0);
}

TEST(Object3D, KindsRefreshAndCapTheirCounts) {
  CObject3D o;
  o.SetPlaneXZ(100, 100, 100000, 2);
  // The count is capped before the faces are built, so 100000 by 2 cells gives kMaxShapeDivisions
  // * 2 faces.
  EXPECT_EQ(o.planeCellsX, kMaxShapeDivisions);
  EXPECT_EQ(o.faces.Count(), kMaxShapeDivisions * 2);
  // A negative count becomes 0, which leaves a stairway without vertices.
  o.SetStairway(10, 1, 1, -5);
  EXPECT_EQ(o.steps, 0);
  EXPECT_EQ(o.vertices.Count(), 0);
  o.SetDivision(5000, -2);
  EXPECT_EQ(o.divlong, kMaxShapeDivisions);
  EXPECT_EQ(o.divshort, 0);
  o.SetBound(-1, 1, 0, 2, -3, 3);
  EXPECT_EQ(o.kind, prim3DBox);
  EXPECT_EQ(o.faces.Count(), 6);
  o.Refresh();  // back to the stored box size (none set: a point box)
  EXPECT_EQ(o.vertices.Count(), 8);
  // The flag survives the change of shape that follows, and a stage can be neither deleted nor
  // moved.
  o.stage = true;
  o.SetPlaneXZ(10, 10, 1, 1);
  EXPECT_TRUE(o.IsStage());
  EXPECT_FALSE(o.CanDelete());
  EXPECT_FALSE(o.CanMove());
  CCamera3D cam;
  cam.distance = 321;
  CObject3D camera;
  camera.defaultCamera = true;
  camera.SetCamera(&cam);
  EXPECT_EQ(camera.camera.distance, 321.0);
  // Set before SetCamera, the flag is lost; the camera can then be deleted, though still not
  // moved.
  EXPECT_FALSE(camera.defaultCamera);
  EXPECT_TRUE(camera.CanDelete());
  EXPECT_FALSE(camera.CanMove());
  camera.Refresh();
  EXPECT_EQ(camera.vertices.Count(), 0);
}

}  // namespace
}  // namespace neet
