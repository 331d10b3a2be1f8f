// The two constant parts of each expander model: the handler points, where the arms leave the expander,
// and the clearance boxes, which the arch surface must not enter.
//
//   k2720HandlerPoints0() .. miniQuillonHandlerPoints()   a new mesh of the points (vertices) and their
//                                      unit directions (normals, stored, not computed), no faces: four
//                                      points, two for K2711, K2713, K3811 and Mini Quillon
//   quillonHandlerPoints0..3(distalizer), quillonSelfHandlerPoints0..3(distalizer)  with distalizer set,
//                                      the distalizer's order and directions, turned by
//                                      expanderQuarterTurn() on points, directions and the local frame
//   k2720ModelParams0(armRadius) .. miniQuillonModelParams()  the ordered boxes of one body variant;
//                                      r + k is armRadius + k in single precision
//   quillonModelParams0..3(armRadius, distalizer), quillonSelf...  with distalizer set every centre
//                                      turned by expanderQuarterTurn() (in double, stored as float); the
//                                      half extents stay, being measured along the body's own frame axes
//   insideClearanceBox(box, p, ax, ay, az)  whether p lies strictly inside the box placed with the body
//                                      (centre already moved with it, the body's frame axes after placement)
//
// The points of a set lie on their connectors' surfaces (expandermodels.h) at the connectors' ends, and
// their order is part of the model. Pure functions of their arguments; any thread may call them.
#pragma once

#include <vector>

#include "MeshKernel/Mesh.h"

// Centre x, y, z, then the half extents along the body frame's x, y and z axes; millimetres.
struct ClearanceBox {
    float centreX, centreY, centreZ;
    float halfX, halfY, halfZ;
};

bool insideClearanceBox(const ClearanceBox& box, const meshkernel::point& p, const meshkernel::point& ax,
                        const meshkernel::point& ay, const meshkernel::point& az);

meshkernel::Mesh* k2720HandlerPoints0();
meshkernel::Mesh* k2720HandlerPoints3();
meshkernel::Mesh* k2721HandlerPoints();
meshkernel::Mesh* k2710HandlerPoints();
meshkernel::Mesh* k2710DHandlerPoints();
meshkernel::Mesh* k2730HandlerPoints0();
meshkernel::Mesh* k2730HandlerPoints1();
meshkernel::Mesh* k2730HandlerPoints2();
meshkernel::Mesh* k2730HandlerPoints3();
meshkernel::Mesh* k2730HandlerPoints4();
meshkernel::Mesh* k2730HandlerPoints5();
meshkernel::Mesh* k2711HandlerPoints();
meshkernel::Mesh* k2713HandlerPoints();
meshkernel::Mesh* k3811HandlerPoints();
meshkernel::Mesh* corvidaHandlerPoints0();
meshkernel::Mesh* miniQuillonHandlerPoints();
meshkernel::Mesh* quillonHandlerPoints0(bool distalizer);
meshkernel::Mesh* quillonHandlerPoints1(bool distalizer);
meshkernel::Mesh* quillonHandlerPoints2(bool distalizer);
meshkernel::Mesh* quillonHandlerPoints3(bool distalizer);
meshkernel::Mesh* quillonSelfHandlerPoints0(bool distalizer);
meshkernel::Mesh* quillonSelfHandlerPoints1(bool distalizer);
meshkernel::Mesh* quillonSelfHandlerPoints2(bool distalizer);
meshkernel::Mesh* quillonSelfHandlerPoints3(bool distalizer);

std::vector<ClearanceBox> k2720ModelParams0(float armRadius);
std::vector<ClearanceBox> k2720ModelParams1(float armRadius);
std::vector<ClearanceBox> k2720ModelParams2(float armRadius);
std::vector<ClearanceBox> k2720ModelParams3(float armRadius);
std::vector<ClearanceBox> k2720ModelParams4(float armRadius);
std::vector<ClearanceBox> k2720ModelParams5(float armRadius);
std::vector<ClearanceBox> k2721ModelParams0(float armRadius);
std::vector<ClearanceBox> k2721ModelParams1(float armRadius);
std::vector<ClearanceBox> k2721ModelParams2(float armRadius);
std::vector<ClearanceBox> k2710ModelParams0(float armRadius);
std::vector<ClearanceBox> k2710ModelParams1(float armRadius);
std::vector<ClearanceBox> k2710ModelParams2(float armRadius);
std::vector<ClearanceBox> k2710ModelParams3(float armRadius);
std::vector<ClearanceBox> k2710DModelParams0(float armRadius);
std::vector<ClearanceBox> k2710DModelParams1(float armRadius);
std::vector<ClearanceBox> k2710DModelParams2(float armRadius);
std::vector<ClearanceBox> k2710DModelParams3(float armRadius);
std::vector<ClearanceBox> k2711ModelParams0(float armRadius);
std::vector<ClearanceBox> k2711ModelParams1(float armRadius);
std::vector<ClearanceBox> k2713ModelParams(float armRadius);
std::vector<ClearanceBox> k3811ModelParams0(float armRadius);
std::vector<ClearanceBox> k3811ModelParams1(float armRadius);
std::vector<ClearanceBox> k3811ModelParams2(float armRadius);
std::vector<ClearanceBox> quillonModelParams0(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonModelParams1(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonModelParams2(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonModelParams3(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonSelfModelParams0(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonSelfModelParams1(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonSelfModelParams2(float armRadius, bool distalizer);
std::vector<ClearanceBox> quillonSelfModelParams3(float armRadius, bool distalizer);
std::vector<ClearanceBox> k2730ModelParams0();
std::vector<ClearanceBox> k2730ModelParams1();
std::vector<ClearanceBox> k2730ModelParams2();
std::vector<ClearanceBox> k2730ModelParams3();
std::vector<ClearanceBox> k2730ModelParams4();
std::vector<ClearanceBox> k2730ModelParams5();
std::vector<ClearanceBox> corvidaModelParams0();
std::vector<ClearanceBox> corvidaModelParams1();
std::vector<ClearanceBox> miniQuillonModelParams();
