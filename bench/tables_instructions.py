#!/usr/bin/env python3
# Instructions of one table load (from disk, from memory) and of its floor, from
# callgrind: each is counted over two runs of different length and the difference
# taken, so set-up done once (the first load, the cipher library) drops out.
#   bench/tables_instructions.py BUILD/bench/bench_tables
import re, subprocess, sys
B=sys.argv[1]
pairs={'OneDiskLoad':'BM_LoadEveryTable','OneMemoryLoad':'BM_LoadEveryTable_InMemory','OneFloor':'BM_Floor_Base64AesMd5'}
def run(f,bm,t):
    out=f'/tmp/zindorra-tables-cg.{f}.{t}'
    subprocess.run(['valgrind','--tool=callgrind',f'--callgrind-out-file={out}',f'--toggle-collect=*{f}*',B,f'--benchmark_filter=^{bm}$',f'--benchmark_min_time={t}'],stdout=subprocess.DEVNULL,stderr=open(out+'.err','w'))
    txt=open(out).read().split('\n'); names={}; total=0; cur=None
    for l in txt:
        m=re.match(r'c?fn=\((\d+)\)(?: (.*))?',l)
        if m and m.group(2): names[m.group(1)]=m.group(2)
    for l in txt:
        m=re.match(r'cfn=\((\d+)\)',l)
        if m: cur=names.get(m.group(1),'')
        m2=re.match(r'calls=(\d+)',l)
        if m2 and cur and f in cur: total+=int(m2.group(1))
    ir=int(re.search(r'Collected : (\d+)',open(out+'.err').read()).group(1))
    return ir,total
res={}
for f,bm in pairs.items():
    a=run(f,bm,0.2); b=run(f,bm,0.6)
    per=(b[0]-a[0])/(b[1]-a[1]) if b[1]!=a[1] else float('nan')
    res[f]=per
    print(f"{f}: {a[1]} and {b[1]} calls; {per:,.0f} instructions per load (first-call set-up excluded)")
print(f"disk/floor {res['OneDiskLoad']/res['OneFloor']:.3f}  memory/floor {res['OneMemoryLoad']/res['OneFloor']:.3f}")
