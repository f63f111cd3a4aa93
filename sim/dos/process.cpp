// Processes: the root process, exec with wait, exit, terminate-and-stay-resident.
#include <fstream>
#include <iterator>

#include "pc/dos.h"
#include "pc/program.h"
#include "sim/dos/dos.h"
#include "sim/machine.h"

namespace sim {

namespace {

constexpr uint16_t PSP_PARAS = 0x10;
constexpr uint16_t STACK_PARAS = 0x40;  // 1 KB start-up stack behind the image
constexpr uint16_t MIN_RESIDENT_PARAS = 6;
// A program file names its program in its first bytes; a file of any size is
// read no further.
constexpr size_t PROGRAM_HEADER_BYTES = 4096;
// Host stack an exec must leave for the child and its handlers; deeper, the
// exec fails as if memory had run out.
constexpr size_t EXEC_STACK_RESERVE = 1u << 20;

uint16_t paras_of(uint32_t bytes) { return uint16_t((bytes + 15) / 16); }

std::vector<uint8_t> environment_strings(Machine& m, uint16_t env) {
    std::vector<uint8_t> out;
    if (env == 0) return out;
    for (uint16_t off = 0; off < 0x7FFE; ++off) {
        uint8_t c = *m.mem.at(env, off);
        out.push_back(c);
        if (c == 0 && (out.size() == 1 || out[out.size() - 2] == 0)) break;
    }
    if (out.size() == 1) out.clear();  // an empty environment
    return out;
}

// Builds the child's environment: the parent's strings, then the program's path.
int make_environment(Machine& m, uint16_t parent_env, const std::string& program_path, uint16_t& env) {
    std::vector<uint8_t> block = environment_strings(m, parent_env);
    if (block.empty()) block.push_back(0);
    block.push_back(0);
    block.push_back(1);
    block.push_back(0);
    block.insert(block.end(), program_path.begin(), program_path.end());
    block.push_back(0);
    uint16_t largest = 0;
    int err = mcb_allocate(m, paras_of(uint32_t(block.size())), m.dos->current_psp, env, largest);
    if (err) return err;
    for (size_t i = 0; i < block.size(); ++i) *m.mem.at(env, uint16_t(i)) = block[i];
    return 0;
}

void build_psp(Machine& m, uint16_t psp, uint16_t block_end, uint16_t parent, uint16_t env, const std::string& tail) {
    uint8_t* p = m.mem.at(psp, 0);
    std::fill(p, p + 256, 0);
    p[0] = 0xCD;
    p[1] = 0x20;  // INT 20h
    m.mem.write16((uint32_t(psp) << 4) + pc::PSP_TOP_OF_MEMORY, block_end);
    m.mem.write16((uint32_t(psp) << 4) + pc::PSP_PARENT, parent);
    std::fill(p + pc::PSP_HANDLES, p + pc::PSP_HANDLES + 20, 0xFF);
    m.mem.write16((uint32_t(psp) << 4) + pc::PSP_ENVIRONMENT, env);
    m.mem.write16((uint32_t(psp) << 4) + 0x32, 20);
    m.mem.write16((uint32_t(psp) << 4) + 0x34, pc::PSP_HANDLES);
    m.mem.write16((uint32_t(psp) << 4) + 0x36, psp);
    p[0x50] = 0xCD, p[0x51] = 0x21, p[0x52] = 0xCB;  // INT 21h; RETF
    size_t n = tail.size() < 126 ? tail.size() : 126;
    p[pc::PSP_TAIL_LENGTH] = uint8_t(n);
    std::copy(tail.begin(), tail.begin() + long(n), p + pc::PSP_TAIL);
    p[pc::PSP_TAIL + n] = '\r';
}

std::string upper_base_name(const std::string& dos_path) {
    auto slash = dos_path.find_last_of('\\');
    std::string base = dos_path.substr(slash == std::string::npos ? 0 : slash + 1);
    return base.substr(0, base.find('.'));
}

// Runs the program with interrupts enabled; an interrupt that ends it at
// once (a vector on the terminate entry) ends it like any exit.
uint8_t run_main(Machine& m, const Program& prog, bool& keep, uint16_t& paragraphs) {
    try {
        m.set_interrupts_enabled(true);
        return uint8_t(prog.main());
    } catch (const ProgramExit& e) {
        keep = e.keep;
        paragraphs = e.paragraphs;
        return e.code;
    }
}

}  // namespace

Instance* instance_at_psp(Machine& m, uint16_t psp) {
    for (auto& inst : m.dos->instances)
        if (inst->psp == psp && !inst->ended) return inst.get();
    return nullptr;
}

// A program whose memory is freed while it runs (its own 49h, a resident
// handler removing itself) goes on to its return, as on DOS, and ends then.
void end_instance(Machine& m, Instance* inst) {
    if (inst->active > 0) {
        inst->ended = true;
        return;
    }
    m.remove_entries_of(inst);
    auto& list = m.dos->instances;
    std::erase_if(list, [inst](const auto& p) { return p.get() == inst; });
}

void set_root_environment(Machine& m, const std::vector<std::string>& vars) {
    Dos& d = *m.dos;
    if (d.root_psp) {
        close_process_files(m, d.root_psp);
        mcb_free(m, m.mem.read16((uint32_t(d.root_psp) << 4) + pc::PSP_ENVIRONMENT));
        mcb_free(m, d.root_psp);
    }
    std::vector<uint8_t> block;
    for (const auto& v : vars) block.insert(block.end(), v.begin(), v.end()), block.push_back(0);
    block.push_back(0);
    uint16_t env = 0, psp = 0, largest = 0;
    mcb_allocate(m, 0x40, 8, env, largest);  // 1 KB environment, room for SET
    for (size_t i = 0; i < block.size() && i < 0x400; ++i) *m.mem.at(env, uint16_t(i)) = block[i];
    mcb_allocate(m, PSP_PARAS, 8, psp, largest);
    build_psp(m, psp, uint16_t(psp + PSP_PARAS), psp, env, "");
    mcb_set_owner(m, env, psp, "");
    mcb_set_owner(m, psp, psp, "COMMAND");
    d.root_psp = d.current_psp = psp;
    d.dta = pc::FarPtr{0x80, psp};
    inherit_handles(m, 0, psp);
}

int create_instance(Machine& m, const NewInstance& want, Instance*& out) {
    Dos& d = *m.dos;
    const Program* prog = want.program;
    uint16_t env = 0;
    uint16_t parent_env = m.mem.read16((uint32_t(want.parent_psp) << 4) + pc::PSP_ENVIRONMENT);
    if (want.with_psp)
        if (int err = make_environment(m, parent_env, want.path, env)) return err;
    uint16_t code_paras = paras_of(prog->code_size), data_paras = paras_of(prog->data_size);
    // The program gets the memory its image needs (an EXE whose maximum is its
    // minimum), so that it can start children and allocate blocks of its own.
    uint32_t need = uint32_t(want.with_psp ? PSP_PARAS : 0) + code_paras + data_paras + want.extra_paras;
    uint16_t largest = 0, block = 0;
    int alloc_err = need > 0xFFFF ? pc::DOSERR_NO_MEMORY : mcb_allocate(m, uint16_t(need), want.parent_psp, block, largest);
    if (alloc_err) {
        if (env) mcb_free(m, env);
        return alloc_err;
    }
    uint16_t block_end = uint16_t(block + m.mem.read16((uint32_t(block - 1) << 4) + 3));
    std::string name = upper_base_name(want.path);
    auto inst = std::make_unique<Instance>();
    inst->program = prog;
    if (want.with_psp) {
        mcb_set_owner(m, env, block, name);
        mcb_set_owner(m, block, block, name);
        build_psp(m, block, block_end, want.parent_psp, env, want.tail);
        inherit_handles(m, want.parent_psp, block);
        inst->psp = block;
        inst->code_seg = uint16_t(block + PSP_PARAS);
    } else {
        mcb_set_owner(m, block, want.parent_psp, name);
        inst->code_seg = block;
    }
    inst->data_seg = uint16_t(inst->code_seg + code_paras);
    inst->end_seg = uint16_t(inst->data_seg + data_paras);
    for (uint32_t i = 0; i < uint32_t(data_paras) * 16; ++i) m.mem.write8((uint32_t(inst->data_seg) << 4) + i, 0);
    out = inst.get();
    d.instances.push_back(std::move(inst));
    return 0;
}

void release_instance(Machine& m, Instance* inst) {
    if (inst->psp) {
        close_process_files(m, inst->psp);
        mcb_free_owned_by(m, inst->psp);
    } else {
        mcb_free(m, inst->code_seg);
    }
    end_instance(m, inst);
}

int exec_program(Machine& m, const std::string& dos_path, const std::string& tail) {
    Dos& d = *m.dos;
    ResolvedPath rp = resolve_path(m, dos_path);
    if (rp.error) return rp.error;
    if (!rp.exists || rp.is_directory) return pc::DOSERR_FILE_NOT_FOUND;
    std::ifstream in(rp.host, std::ios::binary);
    std::string bytes(PROGRAM_HEADER_BYTES, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    const Program* prog = programs().find(program_name_in_file(bytes));
    if (!prog) return pc::DOSERR_BAD_FORMAT;
    if (m.host_stack_below(EXEC_STACK_RESERVE)) return pc::DOSERR_NO_MEMORY;

    uint16_t parent = d.current_psp;
    Instance* child = nullptr;
    NewInstance want{prog, rp.dos, tail, parent, true, STACK_PARAS};
    if (int err = create_instance(m, want, child)) return err;
    uint16_t psp = child->psp;
    uint16_t block_end = uint16_t(psp + m.mem.read16((uint32_t(psp - 1) << 4) + 3));
    std::string name = upper_base_name(rp.dos);

    Machine::CpuState saved = m.save_cpu_state();
    pc::FarPtr saved_dta = d.dta;
    uint8_t saved_indos = indos(m);
    d.current_psp = psp;
    d.dta = pc::FarPtr{0x80, psp};
    indos(m) = 0;  // the child runs outside DOS
    m.set_running_instance(child);
    m.start_nesting();
    uint32_t stack_top = (uint32_t(block_end - psp) * 16 > 0xFFFE) ? 0xFFFE : uint32_t(block_end - psp) * 16 - 2;
    m.set_stack(pc::FarPtr{uint16_t(stack_top), psp});

    bool keep = false;
    uint16_t paragraphs = 0;
    ++child->active;
    uint8_t code = run_main(m, *prog, keep, paragraphs);
    --child->active;

    m.restore_cpu_state(saved);
    if (keep) {
        // It stays with its memory, even when it had freed its PSP block before.
        if (m.mem.read16((uint32_t(psp - 1) << 4) + 1) == 0) mcb_set_owner(m, psp, psp, name);
        uint16_t ignored = 0;
        mcb_resize(m, psp, paragraphs < MIN_RESIDENT_PARAS ? MIN_RESIDENT_PARAS : paragraphs, ignored);
        child->resident = true;
        child->ended = false;
    } else {
        close_process_files(m, psp);
        mcb_free_owned_by(m, psp);
        end_instance(m, child);
    }
    d.current_psp = parent;
    d.dta = saved_dta;
    indos(m) = saved_indos;
    d.last_exit = uint16_t(code | (keep ? 0x0300 : 0));
    return 0;
}

}  // namespace sim
