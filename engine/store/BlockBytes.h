// The bytes of one memory block, and the room under them that a slot keeps
// when its block is freed: runs allocate and free the same small blocks
// edit after edit. Only the first size() bytes are the block's; the rest of
// the room is written before it becomes part of a block. With no room,
// data() is null (a block of no bytes in a slot that never had room).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace vetra {

class BlockBytes {
public:
    unsigned char* data() const { return room_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    void clear() { size_ = 0; }
    void release() {
        room_.reset();
        size_ = 0;
        capacity_ = 0;
    }
    // The block becomes `size` bytes: `bytes` (at most size of them), then
    // zeros. Room too small is replaced by `room` bytes (at least size).
    void assign(std::size_t size, std::string_view bytes, std::size_t room) {
        if (capacity_ < size) takeRoom(room, 0);
        const std::size_t copied = std::min(bytes.size(), size);
        // Mostly a few bytes (a code cut from a field): no call for them.
        if (copied <= 8)
            for (std::size_t i = 0; i < copied; ++i) room_[i] = static_cast<unsigned char>(bytes[i]);
        else
            std::memcpy(room_.get(), bytes.data(), copied);
        // Mostly the one zero that ends a text.
        if (size - copied == 1)
            room_[copied] = 0;
        else if (size > copied)
            std::memset(room_.get() + copied, 0, size - copied);
        size_ = size;
    }
    // As a vector's resize: the first bytes stay, bytes added are zeros,
    // and room too small at least doubles.
    void resize(std::size_t size) {
        if (capacity_ < size) takeRoom(std::max(size, 2 * size_), size_);
        if (size > size_) std::memset(room_.get() + size_, 0, size - size_);
        size_ = size;
    }

private:
    // New room of `bytes`, keeping the first `kept` bytes of the old.
    void takeRoom(std::size_t bytes, std::size_t kept) {
        std::unique_ptr<unsigned char[]> room(new unsigned char[bytes]);
        if (kept != 0) std::memcpy(room.get(), room_.get(), kept);
        room_ = std::move(room);
        capacity_ = bytes;
    }

    std::unique_ptr<unsigned char[]> room_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace vetra
