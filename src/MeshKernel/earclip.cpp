#include "MeshKernel/earclip.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "MeshKernel/base/messages.h"

namespace meshkernel {

namespace {

// Above this many points the ear test only visits nodes whose z-order code lies in the candidate
// triangle's code range.
constexpr long kHashThreshold = 80;

// A point this close to a line, relative to the size of the figure it is measured in, counts as on it:
// far below any feature of real input, far above the rounding of the products that decide it.
constexpr double kOnLine = 1e-12;

class EarClipper {
public:
    struct Node {
        std::uint32_t i = 0;
        double x = 0, y = 0;
        Node* prev = nullptr;
        Node* next = nullptr;
        std::int32_t z = 0;
        Node* prevZ = nullptr;
        Node* nextZ = nullptr;
        bool steiner = false;
        // Set once the node has left its list. Its prev and next still lead back into the list, which
        // the walks after a removal rely on.
        bool removed = false;
    };

    // Nodes come in blocks and die together with the triangulation.
    class NodePool {
    public:
        Node* create(std::uint32_t i, double x, double y) {
            if (used_ >= blockSize_) {
                blocks_.push_back(std::make_unique<Node[]>(blockSize_));
                used_ = 0;
            }
            Node* n = &blocks_.back()[used_++];
            *n = Node{};
            n->i = i;
            n->x = x;
            n->y = y;
            ++created_;
            return n;
        }
        void reset(std::size_t blockSize) {
            blockSize_ = std::max<std::size_t>(blockSize, 1);
            clear();
        }
        void clear() {
            blocks_.clear();
            used_ = blockSize_;
            created_ = 0;
        }
        std::size_t created() const { return created_; }

    private:
        std::size_t used_ = 1;
        std::size_t blockSize_ = 1;
        std::size_t created_ = 0;
        std::vector<std::unique_ptr<Node[]>> blocks_;
    };

    std::vector<std::uint32_t> indices;
    std::uint32_t vertices = 0;
    bool hashing = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double invSize = 0;
    NodePool nodes;

    void run(const std::vector<PolygonRing>& rings);

private:
    using Work = std::vector<std::pair<Node*, int>>;

    Node* linkRing(const PolygonRing& ring, bool clockwise);
    Node* mergeHoles(const std::vector<PolygonRing>& rings, Node* outer);
    Node* mergeHole(Node* hole, Node* outer);
    Node* findBridge(Node* hole, Node* outer) const;
    static Node* firstVertexOnBridge(const Node* hole, Node* m);
    void clipEars(Node* ear, int pass);
    void clipRing(Node* ear, int pass, Work& work);
    bool testEar(const Node* ear) const;
    bool testEarIndexed(const Node* ear) const;
    Node* repairLocalCrossings(Node* start);
    void splitAndClip(Node* start, Work& work);
    bool diagonalIsUsable(const Node* a, const Node* b) const;
    static bool segmentsIntersect(const Node* p1, const Node* q1, const Node* p2, const Node* q2);
    std::int32_t mortonCode(double x, double y) const;

    Node* insertNode(std::uint32_t i, const PolygonPoint& p, Node* last);
    static void removeNode(Node* p);
    Node* dropDegenerate(Node* start, Node* end = nullptr);
    Node* splitAt(Node* a, Node* b);
    void indexRing(Node* start);
    // A bound on any walk around one list: no list holds more nodes than were ever created.
    std::size_t walkLimit() const { return nodes.created() + 1; }
};

// --- predicates ---

double area(const EarClipper::Node* p, const EarClipper::Node* q, const EarClipper::Node* r) {
    return (q->y - p->y) * (r->x - q->x) - (q->x - p->x) * (r->y - q->y);
}

bool equal(const EarClipper::Node* p, const EarClipper::Node* q) {
    return p->x == q->x && p->y == q->y;
}

bool pointInTriangle(double ax, double ay, double bx, double by, double cx, double cy, double px, double py) {
    return (cx - px) * (ay - py) - (ax - px) * (cy - py) >= 0 &&
           (ax - px) * (by - py) - (bx - px) * (ay - py) >= 0 &&
           (bx - px) * (cy - py) - (cx - px) * (by - py) >= 0;
}

// Inside or on the border, where on the border includes within rounding of it. A reflex corner that lies
// on an ear's side blocks the ear; rounding may put it an ulp outside, and clipping that ear would cut
// the corner off and leave the rest of the ring overlapping itself.
bool pointInOrOnTriangle(const EarClipper::Node* a, const EarClipper::Node* b, const EarClipper::Node* c,
                         const EarClipper::Node* p) {
    const double size = std::max({std::abs(a->x - b->x), std::abs(b->x - c->x), std::abs(c->x - a->x),
                                  std::abs(a->y - b->y), std::abs(b->y - c->y), std::abs(c->y - a->y)});
    const double slack = -kOnLine * size * size;
    return (c->x - p->x) * (a->y - p->y) - (a->x - p->x) * (c->y - p->y) >= slack &&
           (a->x - p->x) * (b->y - p->y) - (b->x - p->x) * (a->y - p->y) >= slack &&
           (b->x - p->x) * (c->y - p->y) - (c->x - p->x) * (b->y - p->y) >= slack;
}

int sign(double v) {
    return (v > 0) - (v < 0);
}

// q within the bounding box of p and r, bounds included.
bool inBox(const EarClipper::Node* p, const EarClipper::Node* q, const EarClipper::Node* r) {
    return q->x <= std::max(p->x, r->x) && q->x >= std::min(p->x, r->x) && q->y <= std::max(p->y, r->y) &&
           q->y >= std::min(p->y, r->y);
}

bool locallyInside(const EarClipper::Node* a, const EarClipper::Node* b) {
    return area(a->prev, a, a->next) < 0 ? area(a, b, a->next) >= 0 && area(a, a->prev, b) >= 0
                                         : area(a, b, a->prev) < 0 || area(a, a->next, b) < 0;
}

bool middleInside(const EarClipper::Node* a, const EarClipper::Node* b) {
    const EarClipper::Node* p = a;
    bool inside = false;
    const double mx = (a->x + b->x) / 2, my = (a->y + b->y) / 2;
    do {
        if (p->next->y != p->y && (p->y > my) != (p->next->y > my) &&
            mx < (p->next->x - p->x) * (my - p->y) / (p->next->y - p->y) + p->x)
            inside = !inside;
        p = p->next;
    } while (p != a);
    return inside;
}

bool sectorContains(const EarClipper::Node* m, const EarClipper::Node* p) {
    return area(m->prev, m, p->prev) < 0 && area(p->next, m, m->next) < 0;
}

// The nearest node still in the list: a removed node's prev was in the list when it left, and any node
// removed after it lies further along the chain, so the walk ends.
EarClipper::Node* liveNode(EarClipper::Node* p) {
    while (p->removed)
        p = p->prev;
    return p;
}

// --- list operations ---

EarClipper::Node* EarClipper::insertNode(std::uint32_t i, const PolygonPoint& p, Node* last) {
    Node* n = nodes.create(i, p.first, p.second);
    if (!last) {
        n->prev = n->next = n;
    } else {
        n->next = last->next;
        n->prev = last;
        last->next->prev = n;
        last->next = n;
    }
    return n;
}

void EarClipper::removeNode(Node* p) {
    if (p->removed) return;
    p->next->prev = p->prev;
    p->prev->next = p->next;
    if (p->prevZ) p->prevZ->nextZ = p->nextZ;
    if (p->nextZ) p->nextZ->prevZ = p->prevZ;
    p->removed = true;
}

EarClipper::Node* EarClipper::dropDegenerate(Node* start, Node* end) {
    if (!start) return start;
    start = liveNode(start);
    end = end ? liveNode(end) : start;
    Node* p = start;
    std::size_t sinceRemoval = 0;
    const std::size_t limit = walkLimit();
    bool again;
    do {
        again = false;
        if (!p->steiner && (equal(p, p->next) || area(p->prev, p, p->next) == 0)) {
            removeNode(p);
            p = end = p->prev;
            if (p == p->next) break;
            again = true;
            sinceRemoval = 0;
        } else {
            p = p->next;
            if (++sinceRemoval > limit) break;
        }
    } while (again || p != end);
    return end;
}

EarClipper::Node* EarClipper::splitAt(Node* a, Node* b) {
    Node* a2 = nodes.create(a->i, a->x, a->y);
    Node* b2 = nodes.create(b->i, b->x, b->y);
    Node* an = a->next;
    Node* bp = b->prev;
    a->next = b;
    b->prev = a;
    a2->next = an;
    an->prev = a2;
    b2->next = a2;
    a2->prev = b2;
    bp->next = b2;
    b2->prev = bp;
    return b2;
}

// --- building the lists ---

EarClipper::Node* EarClipper::linkRing(const PolygonRing& ring, bool clockwise) {
    const std::size_t n = ring.size();
    double s = 0;
    for (std::size_t i = 0, j = n ? n - 1 : 0; i < n; j = i++)
        s += (ring[j].first - ring[i].first) * (ring[i].second + ring[j].second);
    Node* last = nullptr;
    if (clockwise == (s > 0)) {
        for (std::size_t i = 0; i < n; ++i)
            last = insertNode(vertices + std::uint32_t(i), ring[i], last);
    } else {
        for (std::size_t i = n; i-- > 0;)
            last = insertNode(vertices + std::uint32_t(i), ring[i], last);
    }
    // A ring that repeats its first point: the two share one node. A lone node stays.
    if (last && last != last->next && equal(last, last->next)) {
        Node* next = last->next;
        removeNode(last);
        last = next;
    }
    vertices += std::uint32_t(n);
    return last;
}

EarClipper::Node* EarClipper::mergeHoles(const std::vector<PolygonRing>& rings, Node* outer) {
    std::vector<Node*> queue;
    for (std::size_t r = 1; r < rings.size(); ++r) {
        Node* list = linkRing(rings[r], false);
        if (!list) continue;
        if (list == list->next) list->steiner = true;
        Node* leftmost = list;
        Node* p = list;
        do {
            if (p->x < leftmost->x || (p->x == leftmost->x && p->y < leftmost->y)) leftmost = p;
            p = p->next;
        } while (p != list);
        queue.push_back(leftmost);
    }
    std::sort(queue.begin(), queue.end(), [](const Node* a, const Node* b) { return a->x < b->x; });
    for (Node* hole : queue)
        outer = mergeHole(hole, outer);
    return outer;
}

EarClipper::Node* EarClipper::mergeHole(Node* hole, Node* outer) {
    Node* bridge = findBridge(hole, outer);
    if (!bridge) return outer;
    Node* reverse = splitAt(bridge, hole);
    dropDegenerate(reverse, reverse->next);
    // The first drop may have taken the bridge itself; dropDegenerate starts from the list it left.
    return dropDegenerate(bridge, bridge->next);
}

EarClipper::Node* EarClipper::findBridge(Node* hole, Node* outer) const {
    const double hx = hole->x, hy = hole->y;
    double qx = -std::numeric_limits<double>::infinity();
    Node* m = nullptr;
    Node* p = outer;
    // The edge left of the hole point that a ray towards -x hits first.
    do {
        if (hy <= p->y && hy >= p->next->y && p->next->y != p->y) {
            const double x = p->x + (hy - p->y) * (p->next->x - p->x) / (p->next->y - p->y);
            if (x <= hx && x > qx) {
                qx = x;
                m = p->x < p->next->x ? p : p->next;
                if (x == hx) return m;  // the hole touches that edge
            }
        }
        p = p->next;
    } while (p != outer);
    if (!m) return nullptr;

    // Outline nodes inside the triangle (hole point, ray hit, m) would block the bridge: take the one
    // that makes the smallest angle with the ray.
    const Node* stop = m;
    const double mx = m->x, my = m->y;
    double tanMin = std::numeric_limits<double>::infinity();
    p = m;
    do {
        if (hx >= p->x && p->x >= mx && hx != p->x &&
            pointInTriangle(hy < my ? hx : qx, hy, mx, my, hy < my ? qx : hx, hy, p->x, p->y)) {
            const double t = std::abs(hy - p->y) / (hx - p->x);
            if (locallyInside(p, hole) &&
                (t < tanMin || (t == tanMin && (p->x > m->x || sectorContains(m, p))))) {
                m = p;
                tanMin = t;
            }
        }
        p = p->next;
    } while (p != stop);
    return firstVertexOnBridge(hole, m);
}

// A vertex that lies on the join from the hole to m, within rounding, must end the join: left on it, the
// join would graze or cross the outline there (steps on a grid of decimal coordinates put such vertices
// a few ulps to either side of the triangle test above) and the clipping would cover the hole. Exactly
// on the join the test above has already taken the nearest such vertex, so this changes nothing then.
EarClipper::Node* EarClipper::firstVertexOnBridge(const Node* hole, Node* m) {
    const double dx = m->x - hole->x, dy = m->y - hole->y;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0) return m;
    const double tolerance = kOnLine * std::sqrt(length2);
    Node* best = m;
    double bestAlong = 1;
    Node* p = m->next;
    do {
        // Where p lies along the join (0 at the hole, 1 at m) and how far from it.
        const double along = ((p->x - hole->x) * dx + (p->y - hole->y) * dy) / length2;
        const double off = std::abs((p->x - hole->x) * dy - (p->y - hole->y) * dx) / std::sqrt(length2);
        if (along > 0 && along < bestAlong && off <= tolerance && !equal(p, m) && locallyInside(p, hole)) {
            best = p;
            bestAlong = along;
        }
        p = p->next;
    } while (p != m);
    return best;
}

// --- z-order index ---

std::int32_t EarClipper::mortonCode(double x, double y) const {
    auto scaled = [this](double v, double lo) {
        return std::uint32_t(std::clamp((v - lo) * invSize, 0.0, 32767.0));
    };
    auto spread = [](std::uint32_t v) {
        v = (v | (v << 8)) & 0x00FF00FFu;
        v = (v | (v << 4)) & 0x0F0F0F0Fu;
        v = (v | (v << 2)) & 0x33333333u;
        v = (v | (v << 1)) & 0x55555555u;
        return v;
    };
    return std::int32_t(spread(scaled(x, minX)) | (spread(scaled(y, minY)) << 1));
}

void EarClipper::indexRing(Node* start) {
    std::vector<Node*> ring;
    Node* p = start;
    do {
        if (p->z == 0) p->z = mortonCode(p->x, p->y);
        ring.push_back(p);
        p = p->next;
    } while (p != start && ring.size() < walkLimit());
    // Stable, so nodes of equal code keep their ring order.
    std::stable_sort(ring.begin(), ring.end(), [](const Node* a, const Node* b) { return a->z < b->z; });
    for (std::size_t k = 0; k < ring.size(); ++k) {
        ring[k]->prevZ = k > 0 ? ring[k - 1] : nullptr;
        ring[k]->nextZ = k + 1 < ring.size() ? ring[k + 1] : nullptr;
    }
}

// --- ear tests ---

bool EarClipper::testEar(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* c = ear->next;
    if (area(a, ear, c) >= 0) return false;  // reflex or flat
    for (const Node* p = c->next; p != a; p = p->next)
        if (pointInOrOnTriangle(a, ear, c, p) && area(p->prev, p, p->next) >= 0) return false;
    return true;
}

bool EarClipper::testEarIndexed(const Node* ear) const {
    const Node* a = ear->prev;
    const Node* c = ear->next;
    if (area(a, ear, c) >= 0) return false;
    const std::int32_t minZ = mortonCode(std::min({a->x, ear->x, c->x}), std::min({a->y, ear->y, c->y}));
    const std::int32_t maxZ = mortonCode(std::max({a->x, ear->x, c->x}), std::max({a->y, ear->y, c->y}));
    auto blocks = [&](const Node* p) {
        return p != a && p != c && pointInOrOnTriangle(a, ear, c, p) && area(p->prev, p, p->next) >= 0;
    };
    for (const Node* p = ear->nextZ; p && p->z <= maxZ; p = p->nextZ)
        if (blocks(p)) return false;
    for (const Node* p = ear->prevZ; p && p->z >= minZ; p = p->prevZ)
        if (blocks(p)) return false;
    return true;
}

// --- clipping ---

void EarClipper::clipEars(Node* ear, int pass) {
    // The two sides of a split are clipped from a work stack rather than by recursion, so that a long
    // run of splits cannot exhaust the call stack. The side pushed last is clipped first.
    Work work{{ear, pass}};
    while (!work.empty()) {
        auto [start, p] = work.back();
        work.pop_back();
        clipRing(start, p, work);
    }
}

void EarClipper::clipRing(Node* ear, int pass, Work& work) {
    if (!ear) return;
    if (pass == 0 && hashing) indexRing(ear);
    Node* stop = ear;
    std::size_t idle = 0;
    const std::size_t limit = walkLimit();
    while (ear->prev != ear->next) {
        Node* prev = ear->prev;
        Node* next = ear->next;
        if (hashing ? testEarIndexed(ear) : testEar(ear)) {
            indices.insert(indices.end(), {prev->i, ear->i, next->i});
            removeNode(ear);
            ear = stop = next->next;
            idle = 0;
            continue;
        }
        ear = next;
        if (ear == stop || ++idle > limit) {
            // A whole walk without an ear: try harder, one remedy per pass.
            if (pass == 0) {
                work.push_back({dropDegenerate(ear), 1});
            } else if (pass == 1) {
                work.push_back({repairLocalCrossings(dropDegenerate(ear)), 2});
            } else {
                splitAndClip(ear, work);
            }
            return;
        }
    }
}

bool EarClipper::segmentsIntersect(const Node* p1, const Node* q1, const Node* p2, const Node* q2) {
    const int o1 = sign(area(p1, q1, p2));
    const int o2 = sign(area(p1, q1, q2));
    const int o3 = sign(area(p2, q2, p1));
    const int o4 = sign(area(p2, q2, q1));
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && inBox(p1, p2, q1)) || (o2 == 0 && inBox(p1, q2, q1)) ||
           (o3 == 0 && inBox(p2, p1, q2)) || (o4 == 0 && inBox(p2, q1, q2));
}

EarClipper::Node* EarClipper::repairLocalCrossings(Node* start) {
    Node* p = start;
    std::size_t steps = 0;
    const std::size_t limit = walkLimit();
    do {
        Node* a = p->prev;
        Node* b = p->next->next;
        if (!equal(a, b) && segmentsIntersect(a, p, p->next, b) && locallyInside(a, b) &&
            locallyInside(b, a)) {
            indices.insert(indices.end(), {a->i, p->i, b->i});
            removeNode(p->next);
            removeNode(p);
            p = start = b;
            steps = 0;
        }
        p = p->next;
    } while (p != start && ++steps <= limit);
    return dropDegenerate(p);
}

void EarClipper::splitAndClip(Node* start, Work& work) {
    Node* a = start;
    std::size_t outer = 0;
    const std::size_t limit = walkLimit();
    do {
        std::size_t inner = 0;
        for (Node* b = a->next->next; b != a->prev && ++inner <= limit; b = b->next) {
            if (a->i == b->i || !diagonalIsUsable(a, b)) continue;
            Node* c = splitAt(a, b);
            a = dropDegenerate(a, a->next);
            c = dropDegenerate(c, c->next);
            work.push_back({c, 0});
            work.push_back({a, 0});
            return;
        }
        a = a->next;
    } while (a != start && ++outer <= limit);
}

bool EarClipper::diagonalIsUsable(const Node* a, const Node* b) const {
    if (a->next->i == b->i || a->prev->i == b->i) return false;
    const Node* p = a;
    do {
        if (p->i != a->i && p->next->i != a->i && p->i != b->i && p->next->i != b->i &&
            segmentsIntersect(p, p->next, a, b))
            return false;
        p = p->next;
    } while (p != a);
    if (locallyInside(a, b) && locallyInside(b, a) && middleInside(a, b) &&
        (area(a->prev, a, b->prev) != 0 || area(a, b->prev, b) != 0))
        return true;
    // Two copies of one point whose corners both turn the other way: joining them is safe.
    return equal(a, b) && area(a->prev, a, a->next) > 0 && area(b->prev, b, b->next) > 0;
}

// --- driver ---

void EarClipper::run(const std::vector<PolygonRing>& rings) {
    indices.clear();
    vertices = 0;
    if (rings.empty()) return;

    long threshold = kHashThreshold;
    std::size_t len = 0;
    for (const PolygonRing& ring : rings) {
        if (threshold < 0) break;
        threshold -= long(ring.size());
        len += ring.size();
    }
    hashing = threshold < 0;
    nodes.reset(3 * len / 2);
    indices.reserve(len + rings[0].size());

    Node* outer = linkRing(rings[0], true);
    if (!outer || outer->prev == outer->next) {
        nodes.clear();
        return;
    }
    if (rings.size() > 1) outer = mergeHoles(rings, outer);

    if (hashing) {
        minX = maxX = outer->x;
        minY = maxY = outer->y;
        const Node* p = outer;
        do {
            minX = std::min(minX, p->x);
            maxX = std::max(maxX, p->x);
            minY = std::min(minY, p->y);
            maxY = std::max(maxY, p->y);
            p = p->next;
        } while (p != outer);
        const double size = std::max(maxX - minX, maxY - minY);
        invSize = size != 0 ? 32767 / size : 0;
    }

    clipEars(outer, 0);
    nodes.clear();
}

// Non-finite coordinates would turn every predicate into a coin toss, and the indices are 32-bit.
bool checkInput(const std::vector<PolygonRing>& rings) {
    std::size_t total = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        total += rings[r].size();
        for (const PolygonPoint& p : rings[r]) {
            if (std::isfinite(p.first) && std::isfinite(p.second)) continue;
            error_printf("triangulatePolygon: ring %zu has a coordinate that is not a finite number\n", r);
            return false;
        }
    }
    if (total > std::numeric_limits<std::uint32_t>::max()) {
        error_printf("triangulatePolygon: %zu points are more than 32-bit indices can number\n", total);
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::uint32_t> triangulatePolygon(const std::vector<PolygonRing>& rings) {
    if (!checkInput(rings)) return {};
    EarClipper clipper;
    clipper.run(rings);
    return std::move(clipper.indices);
}

}  // namespace meshkernel
