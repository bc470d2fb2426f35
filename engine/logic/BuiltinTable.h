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
class CompiledCall;

class BuiltinTable {
public:
    static constexpr int kCount = 70;
    using Handler = std::function<int32_t(Interpreter&)>;
    // A call compiled when its logic loaded, handed its arguments from the
    // tree instead of reading them token by token.
    using CompiledHandler = std::function<int32_t(Interpreter&, const CompiledCall&)>;

    BuiltinTable();

    static const char* name(int index);
    // The index of a built-in by name, or -1.
    static int indexOf(const std::string& name);

    void set(int index, Handler handler) { handlers_[std::size_t(index)] = std::move(handler); }
    void set(const std::string& name, Handler handler) { set(indexOf(name), std::move(handler)); }
    int32_t call(int index, Interpreter& interpreter);

    void setCompiled(const std::string& name, CompiledHandler handler) {
        compiled_[std::size_t(indexOf(name))] = std::move(handler);
    }
    // The routine for a compiled call of the built-in; nullptr when it has
    // none (the call is then read token by token).
    const CompiledHandler* compiled(int index) const {
        if (index < 0 || index >= kCount) return nullptr;
        const CompiledHandler& handler = compiled_[std::size_t(index)];
        return handler ? &handler : nullptr;
    }

private:
    std::array<Handler, kCount> handlers_;
    std::array<CompiledHandler, kCount> compiled_;
};

}  // namespace vetra
