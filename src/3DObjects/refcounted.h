// The scene elements' manual reference count. A new element has count 0, standing for its creator;
// every further holder calls retain(), and a holder that lets go calls release(), which deletes the
// element when the count is 0 and otherwise lowers it. T is the element class itself.
#pragma once

template <class T>
class RefCounted {
public:
    T* retain() {
        ++refCount;
        return static_cast<T*>(this);
    }
    void release() {
        if (refCount < 1)
            delete static_cast<T*>(this);
        else
            --refCount;
    }

protected:
    RefCounted() = default;
    ~RefCounted() = default;

    int refCount = 0;
};
