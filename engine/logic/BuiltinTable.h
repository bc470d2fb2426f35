// The 70 built-in functions of the edit language, by their fixed index in
// the encoded logic. Each entry is called right after its call token, reads
// its own argument list through the interpreter and answers a 32-bit value.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vetra {

class Interpreter;
class CompiledCall;
class FieldText;
struct DateCallState;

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

    // A compiled routine as it is called: a plain function over the
    // routine's own state (a copy of what was registered, kept here).
    struct CompiledRoutine {
        int32_t (*run)(const void* state, Interpreter&, const CompiledCall&) = nullptr;
        const void* state = nullptr;
        int32_t operator()(Interpreter& in, const CompiledCall& call) const { return run(state, in, call); }
    };

    // Any callable as (Interpreter&, const CompiledCall&) -> int32_t.
    template <class Routine>
    void setCompiled(const std::string& name, Routine routine) {
        auto kept = std::make_shared<Routine>(std::move(routine));
        CompiledRoutine& slot = compiled_[std::size_t(indexOf(name))];
        slot.run = &runRoutine<Routine>;
        slot.state = kept.get();
        compiledState_[std::size_t(indexOf(name))] = std::move(kept);
        if (name == "empty" || name == "inlist" || name == "match") walkerFields_ = nullptr;
        if (name == "valid_date" || name == "datecmp" || name.rfind("date_", 0) == 0) walkerDates_ = nullptr;
    }
    // The `run` setCompiled gives a routine of type Routine (its state is
    // that routine): a caller can tell a routine's type by its `run`.
    template <typename Routine>
    static int32_t runRoutine(const void* state, Interpreter& in, const CompiledCall& call) {
        return (*static_cast<const Routine*>(state))(in, call);
    }
    // The field reads whose shared reads the compiled routines of empty,
    // inlist and match answer from; set after those routines, so that the
    // walker answers their calls on a field from them as the routines would
    // (ExpressionNode::CallForm; nullptr: it never does).
    // With them, the state of the date routines over the same field reads,
    // from which the walker answers the date forms the same way (nullptr:
    // it never does).
    void setWalkerFieldReads(FieldText* fields, DateCallState* dates) {
        walkerFields_ = fields;
        walkerDates_ = dates;
    }
    FieldText* walkerFieldReads() const { return walkerFields_; }
    DateCallState* walkerDates() const { return walkerDates_; }
    // The routine for a compiled call of the built-in; nullptr when it has
    // none (the call is then read token by token). The index is one the
    // expression compiler took from the logic, within the table.
    const CompiledRoutine* compiled(int index) const {
        const CompiledRoutine& routine = compiled_[std::size_t(index)];
        return routine.run != nullptr ? &routine : nullptr;
    }

private:
    std::array<Handler, kCount> handlers_;
    std::array<CompiledRoutine, kCount> compiled_{};
    std::array<std::shared_ptr<const void>, kCount> compiledState_;
    FieldText* walkerFields_ = nullptr;
    DateCallState* walkerDates_ = nullptr;
};

}  // namespace vetra
