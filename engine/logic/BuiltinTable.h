// The 70 built-in functions of the edit language, by their fixed index in
// the encoded logic. Each entry is called right after its call token, reads
// its own argument list through the interpreter and answers a 32-bit value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace vetra {

class Interpreter;

class BuiltinTable {
public:
    static constexpr int kCount = 70;
    using Handler = std::function<int32_t(Interpreter&)>;

    BuiltinTable();

    static const char* name(int index);
    // The index of a built-in by name, or -1.
    static int indexOf(const std::string& name);

    void set(int index, Handler handler) { handlers_[std::size_t(index)] = std::move(handler); }
    void set(const std::string& name, Handler handler) { set(indexOf(name), std::move(handler)); }
    int32_t call(int index, Interpreter& interpreter);

private:
    std::array<Handler, kCount> handlers_;
};

}  // namespace vetra
