// The machines that pickers offer and name lookups read, taken from the rows the frame already holds:
// the estate is loaded once per sign-in, and a page that needs machine names does not load it again.
// Built once per loaded list (a status push changes no name), so a picker keeps its options across pushes.
//
//   const { rows } = useEstate();
//   const machines = machineOptions(rows);     // id, name, employeeName, vmCode, organizationId
//   machineNames(rows).get(vmId);             // the machine's name
import { lineOf } from '../kit/rowChanges';
import type { WorkstationRecord, WorkstationRow } from './types';

export type MachineOption = Pick<
  WorkstationRecord,
  'id' | 'name' | 'employeeName' | 'vmCode' | 'organizationId'
>;

interface Built {
  /** The list the options were built from; a list made another way is built again. */
  length: number;
  options: readonly MachineOption[];
  names: ReadonlyMap<string, string>;
}

const built = new WeakMap<object, Built>();

function build(rows: readonly WorkstationRow[]): Built {
  const line = lineOf(rows);
  const kept = built.get(line);
  if (kept && kept.length === rows.length) return kept;
  const options = rows.map((row) => ({
    id: row.id,
    name: row.vm,
    employeeName: row.employee,
    vmCode: row.vmId,
    organizationId: row.organizationId ?? null,
  }));
  const next = { length: rows.length, options, names: new Map(options.map((m) => [m.id, m.name])) };
  built.set(line, next);
  return next;
}

/** Every machine of the estate, in list order. */
export function machineOptions(rows: readonly WorkstationRow[]): readonly MachineOption[] {
  return build(rows).options;
}

/** Machine names by id. */
export function machineNames(rows: readonly WorkstationRow[]): ReadonlyMap<string, string> {
  return build(rows).names;
}
