#include "tsr/state.h"

namespace tsr {

void init_state(State& st) {
    char* bytes = reinterpret_cast<char*>(&st);
    for (size_t i = 0; i < sizeof st; ++i) bytes[i] = 0;
    st.iUsLMax = USER_MAX;
    st.wPopStackSize = POPUP_STACK_SIZE;
    const char temp_name[] = "QM#@.TMP";
    for (size_t i = 0; i < sizeof temp_name; ++i) st.byName[i] = temp_name[i];
}

}  // namespace tsr
