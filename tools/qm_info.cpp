// QM_INFO: the product's title box.
#include "rt/conout.h"
#include "tools/images.h"

namespace tools {

namespace {

int qm_info_main() {
    constexpr char RULE_START[] = "\n\n-------------------------------------------------";
    constexpr char RULE_END[] = "------------------------------";
    rt::out_text(RULE_START);
    rt::out_text(RULE_END);
    rt::out_text("\n\n\tQ u i l l o m a r k +");
    rt::out_text("\n\t=====================");
    rt::out_text(RULE_START);
    rt::out_text(RULE_END);
    return 0;
}

}  // namespace

extern const pc::ProgramImage qm_info_image = {&qm_info_main, 2048, 16};

}  // namespace tools
