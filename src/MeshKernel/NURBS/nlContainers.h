// Containers the NURBS classes hand their sampled geometry out in.
//
//   nlVertexNet     rows x cols vertices (position projected, unit normal) filled by a curve (one row) or a
//                   surface; computeNormals sums the cross products of the neighbour quadrants; a zero sum
//                   (a pole, a single row or column) stores a zero normal
//   nlBlockArray    entries in fixed-size blocks that never move; a negative index is the spare entry
//   nlEdgeFaceMesh  vertices, edges (two vertices, two faces, -1 when none) and faces (three edges)
//   ptrList         an intrusive owning list of pointers with a cursor; `first` is always the item without
//                   a predecessor; indexOf is the position, the count when absent, -1 (all bits) when empty
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "MeshKernel/NURBS/nlKnots.h"

namespace meshkernel {

struct nlVertex : public nlCtrlPoint {
    nlVector normal;
    double reserved[2] = {0.0, 0.0};
};

// Vertices are stored row by row, (i, j) at i * cols + j. A pointer from getVerts must not be kept
// across another fill, which may reallocate the storage.
class nlVertexNet {
public:
    virtual ~nlVertexNet() = default;

    nlVertex* getVerts() { return verts_.data(); }
    const nlVertex* getVerts() const { return verts_.data(); }
    int getNumRows() const { return rows_; }
    int getNumCols() const { return cols_; }

    void setFromGrid(const nlCtrlPoint* points, int rows, int cols);
    void setFromCtrlPts(const nlCtrlPoint* points, int n);
    void setFromPts(const nlPoint* points, int n);
    void computeNormals();

private:
    std::vector<nlVertex> verts_;
    int rows_ = 0, cols_ = 0;
};

template <class T>
class nlBlockArray {
public:
    // A block size below 1 becomes 1, since at() divides by it.
    explicit nlBlockArray(int blockSize) : block_(blockSize > 0 ? blockSize : 1) {}

    // Entry i; an index at or beyond the capacity adds the blocks that hold it first.
    T& at(int i) {
        // The spare is one shared entry: what is written through one negative index is seen
        // through all of them, and highest_ does not change.
        if (i < 0) return spare_;
        if (i >= capacity()) {
            // Rounds the shortfall up to whole blocks. With blocks of 4, a capacity of 4 and i =
            // 9, six more entries are needed, so two blocks are added and the capacity becomes 12.
            const int need = (i - capacity() + 1 + block_ - 1) / block_;
            // The new entries are value-initialised, so an nlEdge starts with both faces at -1.
            for (int b = 0; b < need; ++b)
                blocks_.push_back(std::make_unique<T[]>(static_cast<std::size_t>(block_)));
        }
        // Reading counts as well as writing, as at() is the only way to an entry.
        if (i > highest_) highest_ = i;
        return blocks_[static_cast<std::size_t>(i / block_)][static_cast<std::size_t>(i % block_)];
    }
    int capacity() const { return static_cast<int>(blocks_.size()) * block_; }
    int highest() const { return highest_; }
    int blockSize() const { return block_; }

private:
    int block_;
    // When this vector grows, only the block pointers move, so references to entries stay valid
    // until the array is destroyed.
    std::vector<std::unique_ptr<T[]>> blocks_;
    int highest_ = -1;
    T spare_{};
};

// A face of -1 marks a free slot, which addFace tests for.
struct nlEdge {
    int32_t v0 = 0, v1 = 0;
    int32_t f0 = -1, f1 = -1;
};

// The three values are indices of edges, not of vertices.
struct nlFace {
    int32_t e[3] = {0, 0, 0};
};

class nlEdgeFaceMesh {
public:
    explicit nlEdgeFaceMesh(int blockSize = 1024) : verts_(blockSize), edges_(blockSize), faces_(blockSize) {}

    int addVerts(const nlVertex* vertices, int n);
    int addEdge(int a, int b);
    int addFace(int e0, int e1, int e2);

    int numVerts() const { return nv_; }
    int numEdges() const { return ne_; }
    int numFaces() const { return nf_; }
    // These accessors go through at(), so an index beyond the count may add storage but leaves the
    // counts as they are.
    nlVertex& vertex(int i) { return verts_.at(i); }
    nlEdge& edge(int i) { return edges_.at(i); }
    nlFace& face(int i) { return faces_.at(i); }

private:
    nlBlockArray<nlVertex> verts_;
    nlBlockArray<nlEdge> edges_;
    nlBlockArray<nlFace> faces_;
    // Each count is also the index that the next added element will get.
    int nv_ = 0, ne_ = 0, nf_ = 0;
};

template <class T>
class ptrListItem {
public:
    ptrListItem(T* item, bool owned) : item(item), owned(owned) {}
    ptrListItem(const ptrListItem&) = delete;
    ptrListItem& operator=(const ptrListItem&) = delete;
    // Joins the two neighbours, so an item can be deleted anywhere in the chain. It cannot reach
    // the list's first_ and current_; the list has to move those off the item beforehand.
    virtual ~ptrListItem() {
        if (owned) delete item;
        if (prev) prev->next = next;
        if (next) next->prev = prev;
    }
    // Searches from this item towards the tail only, so a search of the whole list has to start at
    // first_.
    virtual ptrListItem* find(const T* p) {
        for (ptrListItem* it = this; it; it = it->next)
            if (it->item == p) return it;
        return nullptr;
    }
    // Walks back to the head before counting, so the total is the same from whichever item it is
    // called on.
    virtual int count() {
        ptrListItem* it = this;
        while (it->prev)
            it = it->prev;
        int n = 0;
        for (; it; it = it->next)
            ++n;
        return n;
    }

    T* item;
    bool owned;
    ptrListItem* prev = nullptr;
    ptrListItem* next = nullptr;
};

// Between calls, first_ and current_ are either both null or both set. Items that are inserted or
// moved become the current one.
template <class T>
class ptrList {
public:
    using Item = ptrListItem<T>;

    ptrList() = default;
    // A copy would hold the same items and delete them a second time.
    ptrList(const ptrList&) = delete;
    ptrList& operator=(const ptrList&) = delete;
    virtual ~ptrList() { clear(); }

    // Goes to the tail first and then deletes backwards, so items on both sides of the cursor are
    // freed. The predecessor is read before the delete, after which it could not be.
    virtual void clear() {
        Item* last = current_;
        while (last && last->next)
            last = last->next;
        while (last) {
            Item* before = last->prev;
            delete last;
            last = before;
        }
        current_ = first_ = nullptr;
    }
    // Deletes from the tail back to the cursor. Each item's destructor clears its predecessor's
    // next, so the current item ends up as the tail.
    virtual void deleteAfterCurrent() {
        if (!current_) return;
        Item* last = current_;
        while (last->next)
            last = last->next;
        while (last != current_) {
            Item* before = last->prev;
            delete last;
            last = before;
        }
    }
    virtual void append(T* item, bool owned) {
        Item* n = new Item(item, owned);
        Item* last = lastItem();
        if (last) {
            last->next = n;
            n->prev = last;
        } else {
            first_ = n;
        }
        current_ = n;
    }
    virtual void insertBefore(T* item, bool owned) {
        if (!first_) return append(item, owned);
        Item* at = current_ ? current_->find(item) : nullptr;
        if (!at) return append(item, owned);
        linkBefore(new Item(item, owned), at);
    }
    // A position of 0 or less inserts at the head, and one past the end appends. Inserting X at 1
    // into A, B, C gives A, X, B, C.
    virtual void insertAt(T* item, int pos, bool owned) {
        Item* at = first_;
        for (int i = 0; at && i < pos; ++i)
            at = at->next;
        if (!at || !at->item) return append(item, owned);
        linkBefore(new Item(item, owned), at);
    }
    // An owned item is deleted before the new pointer is stored, so the new one must be a
    // different object.
    virtual void replaceCurrent(T* item, bool owned) {
        if (!current_) return;
        if (current_->owned) delete current_->item;
        current_->item = item;
        current_->owned = owned;
    }
    virtual void moveBefore(T* a, T* b) {
        if (a == b || !current_) return;
        Item* ia = current_->find(a);
        Item* ib = current_->find(b);
        if (!ia || !ib) return;
        // Both lookups come before this, because unlink can move the cursor from which find
        // starts.
        unlink(ia);
        linkBefore(ia, ib);
    }
    virtual void moveTo(T* item, int pos) {
        Item* it = current_ ? current_->find(item) : nullptr;
        if (!it || pos < 0 || pos >= static_cast<int>(count())) return;
        Item* at = first_;
        for (int i = 0; at && i < pos; ++i)
            at = at->next;
        // Linking an item before itself would make it its own neighbour and break the chain.
        if (at == it) return;
        unlink(it);
        if (at)
            linkBefore(it, at);
        else {
            Item* last = lastItem();
            if (last)
                last->next = it, it->prev = last;
            else
                first_ = it;
            current_ = it;
        }
    }
    virtual void removeCurrent() {
        if (!current_) return;
        Item* gone = current_;
        // The cursor moves to the next item, or to the previous one at the tail, and must do so
        // before the delete.
        current_ = gone->next ? gone->next : gone->prev;
        if (first_ == gone) first_ = gone->next;
        delete gone;
    }
    virtual void remove(T* item) {
        Item* it = first_ ? first_->find(item) : nullptr;
        if (!it) return;
        // Unlike removeCurrent, this prefers the previous item: with the cursor on B in A, B, C,
        // removing B here leaves it on A, while removeCurrent leaves it on C.
        if (it == current_) current_ = it->prev ? it->prev : it->next;
        if (first_ == it) first_ = it->next;
        delete it;
    }
    virtual bool contains(T* item) { return first_ && first_->find(item); }
    virtual uint32_t indexOf(T* item) {
        if (!first_) return static_cast<uint32_t>(-1);
        uint32_t i = 0;
        for (Item* it = first_; it; it = it->next, ++i)
            if (it->item == item) return i;
        return i;
    }
    virtual uint32_t count() { return first_ ? static_cast<uint32_t>(first_->count()) : 0u; }

    Item* current() const { return current_; }
    Item* first() const { return first_; }

private:
    // Starting at the cursor shortens the walk, and the tail is reached from there as from any
    // item.
    Item* lastItem() const {
        Item* it = current_ ? current_ : first_;
        while (it && it->next)
            it = it->next;
        return it;
    }
    // Takes the item out without deleting it and clears both its links, ready for linkBefore.
    void unlink(Item* it) {
        if (it->prev) it->prev->next = it->next;
        if (it->next) it->next->prev = it->prev;
        if (first_ == it) first_ = it->next;
        if (current_ == it) current_ = it->next ? it->next : it->prev;
        it->prev = it->next = nullptr;
    }
    // Expects n to be out of the chain and at to be in it. The old predecessor is copied to n
    // before at->prev is overwritten, and without one n becomes first_.
    void linkBefore(Item* n, Item* at) {
        n->next = at;
        n->prev = at->prev;
        if (at->prev) at->prev->next = n;
        at->prev = n;
        if (!n->prev) first_ = n;
        current_ = n;
    }

    Item* current_ = nullptr;
    Item* first_ = nullptr;
};

}  // namespace meshkernel
