SELECT hf_fileno, hf_description, hf_date FROM hfile
GROUP BY hf_fileno, hf_description, hf_date ORDER BY hf_date DESC, hf_fileno DESC;
