#pragma once

// For the plain parameter holders that screens fill field by field: one getter and one setter
// per field, Get<Name>() and Set<Name>(value), with the field private and value-initialised.
// Leaves the class's access at private.
#define VZ800_FIELD(Type, field, Name)                                                             \
public:                                                                                            \
    const Type& Get##Name() const {                                                                \
        return field;                                                                              \
    }                                                                                              \
    void Set##Name(const Type& value) {                                                            \
        field = value;                                                                             \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type field{};
