// One mesh of a case file, as a data stream writes it (version 17: big-endian, floats as doubles).
//
//   writeMeshStream(out, mesh)  vertex count and positions, face count and corner indices, label count
//                               and labels (`vertex_values`), colour count and colours, then the frame
//                               origin, its three axes and the reference point. Counts are element counts.
#pragma once

class QDataStream;

namespace meshkernel {
class Mesh;
}

void writeMeshStream(QDataStream& out, const meshkernel::Mesh& mesh);
