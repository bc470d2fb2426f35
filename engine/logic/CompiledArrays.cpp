// A declaration with arrays among its names, compiled when the logic loaded,
// run as decl_var reads it: name after name, each array's size evaluated and
// its storage made at the run's level before the name is declared, with the
// same failures in the same order.
#include "TreeWalk.h"

namespace vetra {

void Interpreter::runDeclareArrays(const CompiledStatement& statement) {
    guarded(errors_, 457, "decl_var", [&] {
        const CompiledStatements& statements = logic_->statements();
        for (int32_t k = statement.name; k < statement.name + statement.count; ++k) {
            const VariableEntry& entry = statements.declared(k);
            int32_t size = entry.size, value = entry.value;
            if (const int32_t root = statements.declaredSize(k); root >= 0) {
                size = evalRoot(root);
                value = arrayStorage(entry.type, size);
            }
            // As VRi_LocalPush: a size's evaluation may have declared names first.
            locals_.useFrame(logic_);
            if (!locals_.push(entry.name, size, entry.type, value, statements.declaredPlace(k)))
                errors_.fail(2004, "VRi_LocalPush");
        }
    });
}

}  // namespace vetra
