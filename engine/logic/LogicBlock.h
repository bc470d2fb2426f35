// Where decoded logic keeps its arrays once it is built: all of one edit's
// arrays in one block, laid out in the order a run reads them, and the
// blocks of an edit set's edits one after another in a LogicArena, in the
// order the set runs them. A run then reads a few neighbouring cache lines
// per edit instead of a score of scattered heap blocks, and the edits of a
// large set stream through the cache one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace vetra {

// Memory handed out in large chunks and never given back one allocation at a
// time: everything goes with the arena. Objects made here with `make` are
// destroyed, last made first, when the arena goes.
class LogicArena {
public:
    static constexpr std::size_t kChunk = 256 * 1024;

    LogicArena() = default;
    LogicArena(const LogicArena&) = delete;
    LogicArena& operator=(const LogicArena&) = delete;
    ~LogicArena() {
        for (std::size_t i = finalizers_.size(); i-- > 0;) finalizers_[i].destroy(finalizers_[i].object);
    }

    void* allocate(std::size_t bytes, std::size_t alignment) {
        std::size_t pad = (alignment - reinterpret_cast<std::uintptr_t>(at_) % alignment) % alignment;
        if (at_ == nullptr || pad + bytes > left_) {
            const std::size_t size = bytes + alignment > kChunk ? bytes + alignment : kChunk;
            // Not zeroed: pages no block reaches are never touched.
            chunks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));
            at_ = chunks_.back().get();
            left_ = size;
            pad = (alignment - reinterpret_cast<std::uintptr_t>(at_) % alignment) % alignment;
        }
        std::byte* p = at_ + pad;
        at_ = p + bytes;
        left_ -= pad + bytes;
        return p;
    }

    // A T made in the arena (its constructor may itself take from it: what
    // it takes then follows the object).
    template <class T, class... Args>
    T* make(Args&&... args) {
        // Room for its finalizer first, so that a made object is always destroyed.
        if (finalizers_.size() == finalizers_.capacity()) finalizers_.reserve(2 * finalizers_.size() + 16);
        T* object = new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        finalizers_.push_back({object, [](void* p) { static_cast<T*>(p)->~T(); }});
        return object;
    }

    std::size_t bytesHeld() const { return chunks_.size() * kChunk; }

private:
    struct Finalizer {
        void* object;
        void (*destroy)(void*);
    };
    std::vector<std::unique_ptr<std::byte[]>> chunks_;
    std::byte* at_ = nullptr;
    std::size_t left_ = 0;
    std::vector<Finalizer> finalizers_;
};

// A view of an array kept in a logic block (or, while the logic is built,
// in the builder's vector). Elements are reached through a const view too:
// the arrays run-time places are kept in are the logic's to change. Twelve
// bytes, so that the views a run reads share few cache lines.
template <class T>
class [[gnu::packed, gnu::aligned(4)]] Slab {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) const { return data_[i]; }
    T* data() const { return data_; }
    T* begin() const { return data_; }
    T* end() const { return data_ + size_; }
    void point(T* data, std::size_t size) {
        data_ = data;
        size_ = uint32_t(size);
    }
    void point(std::vector<T>& v) { point(v.data(), v.size()); }

private:
    T* data_ = nullptr;
    uint32_t size_ = 0;
};

// Lays arrays out one after another in a block: first to measure the block
// (no base), then again over the block to move the arrays in.
class BlockLayout {
public:
    explicit BlockLayout(std::byte* base = nullptr) : base_(base) {}

    // The vector's elements moved into the block, the slab pointed at them.
    template <class T>
    void put(Slab<T>& slab, std::vector<T>& items) {
        // A move that cannot fail: no element is left half moved.
        static_assert(std::is_nothrow_move_constructible_v<T>);
        T* at = reserve<T>(items.size());
        if (at == nullptr) return;
        for (std::size_t i = 0; i < items.size(); ++i) new (at + i) T(std::move(items[i]));
        slab.point(at, items.size());
    }
    // A text pool's characters (its NULs included) copied into the block.
    void putText(Slab<char>& slab, const std::string& text) {
        char* at = reserve<char>(text.size());
        if (at == nullptr) return;
        std::memcpy(at, text.data(), text.size());
        slab.point(at, text.size());
    }
    std::size_t size() const { return offset_; }

private:
    template <class T>
    T* reserve(std::size_t n) {
        static_assert(alignof(T) <= 64, "blocks start on a cache line");
        offset_ = (offset_ + alignof(T) - 1) / alignof(T) * alignof(T);
        T* at = base_ != nullptr ? reinterpret_cast<T*>(base_ + offset_) : nullptr;
        offset_ += sizeof(T) * n;
        return at;
    }

    std::byte* base_;
    std::size_t offset_ = 0;
};

// Destroys the elements of a slab whose elements were moved into a block.
template <class T>
void destroyElements(Slab<T>& slab) {
    if constexpr (!std::is_trivially_destructible_v<T>)
        for (T& item : slab) item.~T();
    slab.point(nullptr, 0);
}

}  // namespace vetra
