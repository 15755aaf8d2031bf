// The machine's processes as /proc shows them, for the benches' CPU and memory figures (Linux only).
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';

export const TICKS_PER_SECOND =
  Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

export interface ProcessRow {
  parent: number;
  /** User and system time so far, in clock ticks. */
  ticks: number;
  cmdline: string;
}

/** Every process now running, by id. */
export function processTable(): Map<number, ProcessRow> {
  const table = new Map<number, ProcessRow>();
  for (const name of readdirSync('/proc')) {
    const pid = Number(name);
    if (!Number.isInteger(pid)) continue;
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      // Fields after the command name: state, ppid, ... utime is the 14th field of the line, stime the 15th.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(pid, {
        parent: Number(fields[1]),
        ticks: Number(fields[11]) + Number(fields[12]),
        cmdline: readFileSync(`/proc/${pid}/cmdline`, 'utf8'),
      });
    } catch {
      // the process went away meanwhile
    }
  }
  return table;
}

/** `root` and every process below it, found by parentage. */
export function subtree(table: Map<number, ProcessRow>, root: number): Map<number, ProcessRow> {
  const inTree = (pid: number): boolean => {
    for (let p: number | undefined = pid; p && p > 1; p = table.get(p)?.parent) if (p === root) return true;
    return false;
  };
  return new Map([...table].filter(([pid]) => inTree(pid)));
}
