// The parts of the face mask appliance, each with the name of the scene object the face-mask editor
// makes of it (the spellings "FM_ChinHoler" and "FM_FrontHoler" are the ones projects carry).
//
//   faceMaskBarMesh()             "FM_Bar", the core: closed, 400 vertices, 796 faces, x +-2,
//                                 y -116.8 .. 112.1, z -82.2 .. 1.6
//   faceMaskBarOuterMesh()        "FM_Bar", the outer part the editor appends to the core: two closed
//                                 pieces, 3,509 / 7,010, x +-3.4, y -118.1 .. 113.5, z -84.0 .. 3.4
//   faceMaskFrontConnectorMesh()  "FM_FrontCon": closed, 1,782 / 3,568, x +-10, y +-5, z -8.6 .. 9.4
//   faceMaskFrontSupportMesh()    "FM_FrontSup": open, 632 / 1,236, x +-10, y +-12.5, every z the stored
//                                 one plus 5 (z -5.9 .. 12.3)
//   faceMaskFrontShapeMesh()      "FM_FrontShape": open, 2,620 / 5,000, x -41.6 .. 41.4, y -16.1 .. 15.9,
//                                 every z -6 (the stored z is not used)
//   faceMaskChinConnectorMesh()   "FM_ChinCon": closed, 1,467 / 2,934, x +-5, y +-5, z -3.3 .. 9.4
//   faceMaskChinSupportMesh()     "FM_ChinSup": open, 896 / 1,729, x +-7.5, y +-7.5, z -6.0 .. 6.7
//   faceMaskChinShapeMesh()       "FM_ChinShape": open, 2,598 / 4,971, in the plane z = -6 as stored,
//                                 x -32.8 .. 32.9, y -19.8 .. 20.1
//   faceMaskChinHolderMesh()      "FM_ChinHoler": open, 3,278 / 6,470, x +-3.25, y -58.7 .. 59.2,
//                                 z -3.4 .. 28.1
//   faceMaskFrontSensorMesh()     "FM_FrontSensor": closed, 5,243 / 10,482, x -6.4 .. 6.5,
//                                 y -4.5 .. 4.4, z -4.6 .. -0.1
//   faceMaskFrontHolderMesh()     "FM_FrontHoler", the sensor holder: closed, 894 / 1,784, x +-7, y +-5,
//                                 z -10.8 .. 3.5
//
// Both shapes lie in the plane z = -6 of the face-mask frame. Each mesh is new and the caller's, with
// vertex normals (see meshfactory.h; the tables are a generated approximation, not the maker's model);
// any thread may build models at any time.
#pragma once

#include "MeshKernel/Mesh.h"

namespace facemask {

inline constexpr const char* kBarObject = "FM_Bar";
inline constexpr const char* kFrontConnectorObject = "FM_FrontCon";
inline constexpr const char* kFrontSupportObject = "FM_FrontSup";
inline constexpr const char* kFrontShapeObject = "FM_FrontShape";
inline constexpr const char* kChinConnectorObject = "FM_ChinCon";
inline constexpr const char* kChinSupportObject = "FM_ChinSup";
inline constexpr const char* kChinShapeObject = "FM_ChinShape";
inline constexpr const char* kChinHolderObject = "FM_ChinHoler";
inline constexpr const char* kFrontSensorObject = "FM_FrontSensor";
inline constexpr const char* kFrontHolderObject = "FM_FrontHoler";

}  // namespace facemask

meshkernel::Mesh* faceMaskBarMesh();
meshkernel::Mesh* faceMaskBarOuterMesh();
meshkernel::Mesh* faceMaskFrontConnectorMesh();
meshkernel::Mesh* faceMaskFrontSupportMesh();
meshkernel::Mesh* faceMaskFrontShapeMesh();
meshkernel::Mesh* faceMaskChinConnectorMesh();
meshkernel::Mesh* faceMaskChinSupportMesh();
meshkernel::Mesh* faceMaskChinShapeMesh();
meshkernel::Mesh* faceMaskChinHolderMesh();
meshkernel::Mesh* faceMaskFrontSensorMesh();
meshkernel::Mesh* faceMaskFrontHolderMesh();
