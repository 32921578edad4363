#!/bin/bash
# A Slurm job array converting a large archive with tessaron-convert, one shard a task:
#   find /archive -name '*.tif' > inputs.txt
#   sbatch --array=0-63 docs/convert-shards.sbatch inputs.txt /converted
# Each task takes the inputs whose position modulo the array's size is its index, and
# skips the ones whose output is already there: a task that was killed or timed out is
# resumed by submitting the same array (or only its failed indices) again. The reports,
# one JSON line per input, are in /converted/reports.
#SBATCH --job-name=tessaron-convert
#SBATCH --cpus-per-task=4
#SBATCH --time=04:00:00
#SBATCH --output=convert-%A_%a.log
set -euo pipefail
list=${1:?usage: sbatch --array=0-N docs/convert-shards.sbatch INPUTS.txt OUTPUT_DIR}
out=${2:?usage: sbatch --array=0-N docs/convert-shards.sbatch INPUTS.txt OUTPUT_DIR}
shards=${SLURM_ARRAY_TASK_COUNT:?run as a job array (sbatch --array)}
shard=$(( SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-0} ))
mkdir -p "$out/reports"
exec tessaron-convert --files-from "$list" --shard "$shard/$shards" --skip-existing \
  -j "${SLURM_CPUS_PER_TASK:-1}" --report "$out/reports/shard-$shard.jsonl" \
  -d "$out" --format g4
