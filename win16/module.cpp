// The registry of Windows modules, and the stub their files run at a DOS prompt.
#include <cctype>
#include <map>

#include "pc/dos.h"
#include "sim/dos/programs.h"
#include "win16/system.h"

namespace win16 {

namespace {

std::map<std::string, RegisteredModule>& registry() {
    static std::map<std::string, RegisteredModule> modules;
    return modules;
}

int dos_stub() {
    pc::dos_write_string_dollar("This program requires Windows.\r\n$");
    return 1;
}

// The catalogue entry carries the module's code and data sizes, so that the
// instances Windows creates from it get their real size.
RegisteredModule& add(const std::string& name, uint16_t code_size, uint16_t data_size) {
    RegisteredModule& r = registry()[upper(name)];
    r.name = upper(name);
    sim::programs().add(sim::Program{r.name, &dos_stub, code_size, data_size});
    return r;
}

}  // namespace

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void register_module(const ModuleImage& image) {
    RegisteredModule& r = add(image.name, image.code_size, image.data_size);
    r.image = image;
    r.image.name = r.name.c_str();
    r.main = nullptr;
}

void add_windows_program(const std::string& name, WinMainFunction main, uint16_t data_size, uint16_t stack_size) {
    RegisteredModule& r = add(name, 1024, data_size);
    r.image = ModuleImage{};
    r.image.name = r.name.c_str();
    r.image.kind = ModuleKind::task;
    r.image.data_size = data_size;
    r.image.stack_size = stack_size;
    r.main = std::move(main);
}

const RegisteredModule* find_module(const std::string& name) {
    auto it = registry().find(upper(name));
    return it == registry().end() ? nullptr : &it->second;
}

void initialise_data(sim::Machine& m, const sim::Instance& inst, const ModuleImage& img) {
    for (uint16_t i = 0; i < img.data_init_size && i < img.data_size; ++i)
        m.mem.write8((uint32_t(inst.data_seg) << 4) + i, static_cast<const uint8_t*>(img.data_init)[i]);
}

const ModuleImage* find_module_image(const std::string& name) {
    const RegisteredModule* r = find_module(name);
    return r ? &r->image : nullptr;
}

}  // namespace win16
